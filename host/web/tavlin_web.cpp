// Tavlin on the page.
#include "host/web/web_exports.h"
#include "mixer/app/tavlin.h"

void WebProgramEntry() {
    TavlinMain();
}
