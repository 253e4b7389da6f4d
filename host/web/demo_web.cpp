// The demo on the page.
#include "demo/demo.h"
#include "host/web/web_exports.h"

void WebProgramEntry() {
    DemoMain();
}
