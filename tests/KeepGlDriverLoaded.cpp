// KeepGlDriverLoaded.cpp -- linked into the tests of sanitizer builds only.
// Mesa loads its software driver per display and unloads it when the display closes, so leaks the
// driver keeps report frames of a module that is gone, and no suppression by name can match them.
// Holding one reference for the whole run keeps the driver mapped and its frames named.
#include <dlfcn.h>

namespace {

struct KeepGlDriverLoaded {
    KeepGlDriverLoaded() { dlopen(ZK_GL_DRIVER_PATH, RTLD_LAZY | RTLD_NODELETE); }
};

const KeepGlDriverLoaded sKeepGlDriverLoaded;

}  // namespace
