// ZKWebFrame.cpp -- the wait for the browser's next frame (the loop stays the engine's own: the
// wasm stack is put aside while the page runs).
#include "ZKWebFrame.h"

#include <emscripten.h>

namespace {

EM_JS(int, ZKWebHasPage, (), { return typeof requestAnimationFrame === "function"; });

EM_ASYNC_JS(void, ZKWebAwaitFrameJs, (), {
    Module.zkFrames = (Module.zkFrames || 0) + 1;  // the page's tests watch the game run
    await new Promise(resolve => requestAnimationFrame(resolve));
});

}  // namespace

void ZKWebAwaitFrame() {
    static const bool sPage = ZKWebHasPage() != 0;
    if (sPage) ZKWebAwaitFrameJs();
}
