"""Compiles the simulated PC, the page's front end (host/web/) and one
program into WebAssembly with Debian's Emscripten: the same sources as the
host build, each compiled once into OUT/objects/, then linked into
NAME.js and NAME.wasm."""
import glob
import os
import subprocess
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def sources(*patterns):
    found = []
    for pattern in patterns:
        found += sorted(glob.glob(os.path.join(ROOT, pattern), recursive=True))
    return found


# The machine and what the page needs of the host side; the terminal's key
# names and the graphic picture, not its front end.
COMMON = ["console/*.cpp", "host/sim/*.cpp", "host/files/*.cpp", "host/messages/*.cpp",
          "host/audio/audio_pump.cpp",
          "host/launcher/machine_state.cpp", "host/launcher/options.cpp",
          "host/launcher/time_of_day.cpp",
          "host/launcher/key_script.cpp", "host/terminal/bios_keys.cpp",
          "host/terminal/graphics_picture.cpp", "host/terminal/terminal_module.cpp",
          "host/web/web_*.cpp"]
PROGRAMS = {
    "tavlin": ["mixer/**/*.cpp", "palette/palette.cpp", "palette/palette_full.cpp",
               "host/web/tavlin_web.cpp"],
    "demo": ["demo/*.cpp", "palette/palette.cpp", "palette/palette_demo.cpp",
             "host/web/demo_web.cpp"],
}
EXPORTS = ["WebConfigure", "WebPowerOn", "WebSaveState", "WebRunProgram", "WebStop", "WebPause",
           "WebRunning", "WebProgramTime", "WebTypeKey", "WebPressScan", "WebReleaseScan",
           "WebShiftState", "WebCtrlBreak", "WebFrame", "WebFrameSize", "WebAudioTake",
           "WebAudioTaken", "WebAudioQueued", "WebCaptureBuffer", "WebCapturePush", "malloc",
           "free"]
# Asyncify instruments every function that may be on the stack when the
# program sleeps; with exceptions on that is nearly every function. These
# never are (the C++ library's streams and locales, the readers of files,
# the option parsers, the sound's rendering), and leaving them alone keeps
# the module a third smaller.
NEVER_SLEEP = ["std::__2::basic_*", "std::__2::ios_base*", "*locale*", "*moneypunct*", "*money_*",
               "*num_get*", "*num_put*", "*time_get*", "*time_put*", "*printf*", "*ctype*",
               "*codecvt*", "*collate*", "*messages*", "__cxxabiv1::*", "__dynamic_cast",
               "*streambuf*", "*stringbuf*", "*istream*", "*ostream*", "std::__2::to_string*",
               "operator new*", "__cxa_*", "__fwritex", "fflush", "*dtor*", 
               "ReadCueImage*", "*ReadWav*", "ParseWav*", "*MachineState*",
               "ParseLaunchOptions*", "ParseBiosKeyName*", "*KeyScript*", 
               "*RenderSources*", "*RenderUpTo*"]
COMPILE = ["-std=c++20", "-O2", "-fexceptions", "-Wall", "-Wextra", "-Wno-sign-conversion"]
LINK = ["-Oz", "-fexceptions", "-sASYNCIFY=1", "-sASYNCIFY_STACK_SIZE=262144",
        "-sALLOW_MEMORY_GROWTH=1", "-sENVIRONMENT=web", "-sMODULARIZE=1",
        "-sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString','stringToUTF8','lengthBytesUTF8','HEAPU8','HEAPF32','FS']",
        "-sEXPORTED_FUNCTIONS=[" + ",".join(f"'_{name}'" for name in EXPORTS) + "]",
        "-sASYNCIFY_IMPORTS=['emscripten_sleep']",
        "-sASYNCIFY_REMOVE=[" + ",".join(f"'{name}'" for name in NEVER_SLEEP) + "]", "-sFILESYSTEM=1", "-sTOTAL_STACK=1048576"]


def environment():
    env = dict(os.environ)
    # Debian's acorn lies where this Node.js does not look by itself.
    env["NODE_PATH"] = os.pathsep.join(filter(None, ["/usr/share/nodejs", env.get("NODE_PATH")]))
    return env


def compile_one(source, objects, env):
    relative = os.path.relpath(source, ROOT)
    target = os.path.join(objects, relative + ".o")
    if os.path.exists(target) and os.path.getmtime(target) >= newest_input(source):
        return target
    os.makedirs(os.path.dirname(target), exist_ok=True)
    subprocess.run(["em++", *COMPILE, "-I", ROOT, "-c", source, "-o", target], check=True,
                   env=env)
    return target


def newest_input(source):
    # A header change recompiles everything: the sim's one header is in every file.
    headers = sources("console/*.h", "host/**/*.h", "mixer/**/*.h", "palette/*.h", "demo/*.h")
    return max(os.path.getmtime(path) for path in [source, *headers, __file__])


def build(out, objects, jobs=4):
    """Builds OUT/tavlin.js|wasm and OUT/demo.js|wasm; answers their paths."""
    env = environment()
    built = []
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        common = list(pool.map(lambda s: compile_one(s, objects, env), sources(*COMMON)))
        for name, patterns in PROGRAMS.items():
            own = list(pool.map(lambda s: compile_one(s, objects, env), sources(*patterns)))
            target = os.path.join(out, f"{name}.js")
            export = "Tavlin" if name == "tavlin" else "Demo"
            subprocess.run(["em++", *LINK, f"-sEXPORT_NAME={export}Module", *common, *own,
                            "-o", target], check=True, env=env)
            # Emscripten's glue is a third of the first screen's bytes
            # unminified; Debian's terser (in /usr/share/nodejs) shrinks it.
            subprocess.run(["terser", target, "--compress", "--mangle", "-o", target], check=True,
                           env=env)
            built += [target, os.path.join(out, f"{name}.wasm")]
    return built
