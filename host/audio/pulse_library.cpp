/*
 * Fills a table of function pointers from libpulse at run time, so the program starts without the
 * library being installed. Load passes Open to LoadOnce, and Open passes the file name, the
 * package name and Resolve to OpenAndResolve. PulseConnection::Open calls Load first and goes no
 * further on nullptr; its other calls, and PulseCapture's, go through the table.
 */
#include "host/audio/pulse_library.h"

#include "host/audio/run_time_library.h"

namespace pulse {

namespace {

// Debian's package for this file is libpulse0 (SDL's own PulseAudio
// support loads the same file).
const char* const LibraryName = "libpulse.so.0";

// All or nothing: the chain stops at the first function that is not found and answers false,
// leaving the fields after it unset. Callers use the fields without testing them for null, so a
// function added to Library needs its line here as well. The symbol is named by a string, so the
// compiler cannot tell whether it belongs to the field beside it; a wrong pair would show only
// when called. The recording functions are required even if the program only plays.
bool Resolve(void* h, Library& l) {
    return FindFunction(h, "pa_threaded_mainloop_new", l.MainloopNew) &&
           FindFunction(h, "pa_threaded_mainloop_free", l.MainloopFree) &&
           FindFunction(h, "pa_threaded_mainloop_start", l.MainloopStart) &&
           FindFunction(h, "pa_threaded_mainloop_stop", l.MainloopStop) &&
           FindFunction(h, "pa_threaded_mainloop_lock", l.MainloopLock) &&
           FindFunction(h, "pa_threaded_mainloop_unlock", l.MainloopUnlock) &&
           FindFunction(h, "pa_threaded_mainloop_wait", l.MainloopWait) &&
           FindFunction(h, "pa_threaded_mainloop_signal", l.MainloopSignal) &&
           FindFunction(h, "pa_threaded_mainloop_get_api", l.MainloopGetApi) &&
           FindFunction(h, "pa_context_new", l.ContextNew) &&
           FindFunction(h, "pa_context_set_state_callback", l.ContextSetStateCallback) &&
           FindFunction(h, "pa_context_connect", l.ContextConnect) &&
           FindFunction(h, "pa_context_get_state", l.ContextGetState) &&
           FindFunction(h, "pa_context_errno", l.ContextErrno) &&
           FindFunction(h, "pa_context_disconnect", l.ContextDisconnect) &&
           FindFunction(h, "pa_context_unref", l.ContextUnref) &&
           FindFunction(h, "pa_strerror", l.Strerror) &&
           FindFunction(h, "pa_stream_new", l.StreamNew) &&
           FindFunction(h, "pa_stream_set_state_callback", l.StreamSetStateCallback) &&
           FindFunction(h, "pa_stream_set_write_callback", l.StreamSetWriteCallback) &&
           FindFunction(h, "pa_stream_set_underflow_callback", l.StreamSetUnderflowCallback) &&
           FindFunction(h, "pa_stream_set_started_callback", l.StreamSetStartedCallback) &&
           FindFunction(h, "pa_stream_connect_playback", l.StreamConnectPlayback) &&
           FindFunction(h, "pa_stream_get_state", l.StreamGetState) &&
           FindFunction(h, "pa_stream_begin_write", l.StreamBeginWrite) &&
           FindFunction(h, "pa_stream_write", l.StreamWrite) &&
           FindFunction(h, "pa_stream_drain", l.StreamDrain) &&
           FindFunction(h, "pa_stream_update_timing_info", l.StreamUpdateTimingInfo) &&
           FindFunction(h, "pa_stream_get_timing_info", l.StreamGetTimingInfo) &&
           FindFunction(h, "pa_stream_get_underflow_index", l.StreamGetUnderflowIndex) &&
           FindFunction(h, "pa_stream_connect_record", l.StreamConnectRecord) &&
           FindFunction(h, "pa_stream_set_read_callback", l.StreamSetReadCallback) &&
           FindFunction(h, "pa_stream_peek", l.StreamPeek) &&
           FindFunction(h, "pa_stream_drop", l.StreamDrop) &&
           FindFunction(h, "pa_stream_disconnect", l.StreamDisconnect) &&
           FindFunction(h, "pa_stream_unref", l.StreamUnref) &&
           FindFunction(h, "pa_operation_get_state", l.OperationGetState) &&
           FindFunction(h, "pa_operation_unref", l.OperationUnref);
}

// The package name goes along with the file name; a failure's reason comes back in failure.
bool Open(Library& library, std::string& failure) {
    return OpenAndResolve(LibraryName, "libpulse0", Resolve, library, failure);
}

} // namespace

// Open is a template argument here, fixed at compile time. PulseConnection keeps the pointer and
// never frees it, so the table has to outlive the connections that use it.
const Library* Load(std::string& error) {
    return LoadOnce<Library, Open>(error);
}

} // namespace pulse
