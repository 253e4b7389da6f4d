// The two launched programs as their --help tells of them.
#include "host/launcher/options.h"

namespace {

// Each text begins with the blank that parts it from a command name. The pair of nulls ends the
// list, so new examples go above it.
const HelpExample TavlinExamples[] = {
    {" /v:12 /c:10", "set two levels, list them and end"},
    {" --cd-image=album.cue '#p' /i", "play the album and open the mixer"},
    {" --rows=50 --card-model=sb16", "the mixer on 50 rows with an SB16"},
    {nullptr, nullptr},
};

// The empty text stands for the command without arguments. In the second example wait:3000 is in
// milliseconds, hence three seconds.
const HelpExample DemoExamples[] = {
    {"", "the demo in the terminal; Esc ends it"},
    {" --keys='wait:3000 shot Esc'", "three seconds, a picture (shot-001.png)"},
    {nullptr, nullptr},
};

} // namespace

// A const object is visible to other files only if an extern declaration comes first, so the
// include of options.h must stay. The adjacent literals join into one text, with a line end
// written out in each.
const LaunchedProgram TavlinProgram = {
    "tavlin", true,
    "Runs TAVLIN.EXE on a simulated PC. Arguments that begin with -- set up the\n"
    "machine; every other argument is passed on to the program as a DOS parameter\n"
    "(after a blank each, cut at 126 characters or at a carriage return).\n"
    "The program's own switches: tavlin /?  In a shell, quote the CD switches\n"
    "('#p'): a word that begins with # starts a comment there.\n",
    TavlinExamples};

const LaunchedProgram DemoProgram = {
    "tavlin-demo", false,
    "Runs DEMO.EXE, the VESA 640x480x256 demo, on a simulated PC. It takes no DOS\n"
    "parameters; the options set up the machine as for tavlin(1).\n",
    DemoExamples};
