// PulseAudio's client library (libpulse), found at run time like SDL: the
// device output talks to the server itself where there is one, because
// only the stream's owner hears the server say that it ran dry (its
// underflow and started notices), which is what a listener missed. The
// declarations are the few parts of libpulse's stable C ABI (version 0,
// served by PulseAudio and by PipeWire's pipewire-pulse alike) this
// program uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pulse {

struct Mainloop;
struct MainloopApi;
struct Context;
struct Stream;
struct Operation;

struct SampleSpec {
    int format;
    uint32_t rate;
    uint8_t channels;
};
const int SampleS16Le = 3;

struct BufferAttr {
    uint32_t maxlength, tlength, prebuf, minreq, fragsize;
};
const uint32_t Default = 0xffffffffu; // "the server's choice" in a BufferAttr

// What the server last said of the stream's position (pa_timing_info).
struct TimingInfo {
    int64_t timestampSeconds, timestampMicros; // struct timeval
    int synchronizedClocks;
    uint64_t sinkUsec, sourceUsec, transportUsec;
    int playing;
    int writeIndexCorrupt;
    int64_t writeIndex;
    int readIndexCorrupt;
    int64_t readIndex; // bytes the server has played from the stream
    uint64_t configuredSinkUsec, configuredSourceUsec;
    int64_t sinceUnderrun;
};

enum ContextState { ContextReady = 4, ContextFailed = 5, ContextTerminated = 6 };
enum StreamState { StreamReady = 2, StreamFailed = 3, StreamTerminated = 4 };
enum OperationState { OperationRunning = 0 };
const int ContextNoAutospawn = 0x0001;
const int StreamAdjustLatency = 0x2000;
const int SeekRelative = 0;

typedef void (*ContextNotify)(Context* context, void* userdata);
typedef void (*StreamNotify)(Stream* stream, void* userdata);
typedef void (*StreamRequest)(Stream* stream, size_t bytes, void* userdata);
typedef void (*StreamSuccess)(Stream* stream, int success, void* userdata);
typedef void (*FreeCallback)(void* data);

struct Library {
    Mainloop* (*MainloopNew)();
    void (*MainloopFree)(Mainloop* loop);
    int (*MainloopStart)(Mainloop* loop);
    void (*MainloopStop)(Mainloop* loop);
    void (*MainloopLock)(Mainloop* loop);
    void (*MainloopUnlock)(Mainloop* loop);
    void (*MainloopWait)(Mainloop* loop);
    void (*MainloopSignal)(Mainloop* loop, int waitForAccept);
    MainloopApi* (*MainloopGetApi)(Mainloop* loop);
    Context* (*ContextNew)(MainloopApi* api, const char* name);
    void (*ContextSetStateCallback)(Context* context, ContextNotify callback, void* userdata);
    int (*ContextConnect)(Context* context, const char* server, int flags, const void* spawnApi);
    int (*ContextGetState)(const Context* context);
    int (*ContextErrno)(const Context* context);
    void (*ContextDisconnect)(Context* context);
    void (*ContextUnref)(Context* context);
    const char* (*Strerror)(int error);
    Stream* (*StreamNew)(Context* context, const char* name, const SampleSpec* format,
                         const void* channelMap);
    void (*StreamSetStateCallback)(Stream* stream, StreamNotify callback, void* userdata);
    void (*StreamSetWriteCallback)(Stream* stream, StreamRequest callback, void* userdata);
    void (*StreamSetUnderflowCallback)(Stream* stream, StreamNotify callback, void* userdata);
    void (*StreamSetStartedCallback)(Stream* stream, StreamNotify callback, void* userdata);
    int (*StreamConnectPlayback)(Stream* stream, const char* device, const BufferAttr* attr,
                                 int flags, const void* volume, Stream* syncWith);
    int (*StreamGetState)(const Stream* stream);
    int (*StreamBeginWrite)(Stream* stream, void** data, size_t* bytes);
    int (*StreamWrite)(Stream* stream, const void* data, size_t bytes, FreeCallback freeData,
                       int64_t offset, int seek);
    Operation* (*StreamDrain)(Stream* stream, StreamSuccess callback, void* userdata);
    Operation* (*StreamUpdateTimingInfo)(Stream* stream, StreamSuccess callback, void* userdata);
    const TimingInfo* (*StreamGetTimingInfo)(Stream* stream);
    int64_t (*StreamGetUnderflowIndex)(const Stream* stream); // -1 when not known
    // Recording:
    int (*StreamConnectRecord)(Stream* stream, const char* device, const BufferAttr* attr,
                               int flags);
    void (*StreamSetReadCallback)(Stream* stream, StreamRequest callback, void* userdata);
    int (*StreamPeek)(Stream* stream, const void** data, size_t* bytes);
    int (*StreamDrop)(Stream* stream);
    int (*StreamDisconnect)(Stream* stream);
    void (*StreamUnref)(Stream* stream);
    int (*OperationGetState)(const Operation* operation);
    void (*OperationUnref)(Operation* operation);
};

// Loads libpulse once; nullptr with the reason when it cannot.
const Library* Load(std::string& error);

} // namespace pulse
