// Linked into every test program and helper program: before main, and so before SDL starts,
// loads the system libraries that SDL and Mesa open at run time and close again, and marks
// them never to be unloaded.  A library unloaded before the leak check at exit leaves its
// frames without a module name, so the suppressions in tests/lsan.supp, which match library
// names, could not hold; and blocks that only its data still pointed to would be reported as
// leaks.  Whether SDL or Mesa unloads a library differs between machines, so it is kept for
// all of them.  A library this machine lacks is skipped.
#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int KEEPFLAGS = RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE;

// The libraries of tests/lsan.supp that are opened at run time rather than linked.
const char* const KEPT[] = {
    "libdbus-1.so.3",  // SDL's D-Bus support
    "libX11.so.6",     // SDL's X11 video driver
    "libGL.so.1",      // SDL's OpenGL loader
};
const char* const GLXMESA = "libGLX_mesa.so.0";  // the GL dispatcher's Mesa vendor library

// Mesa's software driver, which draws under Xvfb.  Mesa looks for it in LIBGL_DRIVERS_PATH,
// else in the "dri" folder beside its own libraries; keeping the driver keeps the libraries it
// needs (libgallium in newer Mesa) as well.
std::vector<std::string> driver_folders(void* GLX) {
    std::vector<std::string> folders;
    if (const char* path = std::getenv("LIBGL_DRIVERS_PATH")) {
        std::string p = path;
        for (size_t at = 0; at <= p.size();) {
            size_t end = p.find(':', at);
            if (end == std::string::npos) end = p.size();
            if (end > at) folders.push_back(p.substr(at, end - at));
            at = end + 1;
        }
    }
    link_map* map = nullptr;
    if (GLX != nullptr && dlinfo(GLX, RTLD_DI_LINKMAP, &map) == 0 && map != nullptr && map->l_name != nullptr) {
        std::string own = map->l_name;
        size_t slash = own.rfind('/');
        if (slash != std::string::npos) folders.push_back(own.substr(0, slash) + "/dri");
    }
    return folders;
}

// The handles are dropped on purpose: a library marked so stays until the process ends.
void keep_loaded() {
    for (const char* name : KEPT) dlopen(name, KEEPFLAGS);
    void* glx = dlopen(GLXMESA, KEEPFLAGS);
    for (const std::string& folder : driver_folders(glx))
        if (dlopen((folder + "/swrast_dri.so").c_str(), KEEPFLAGS) != nullptr) break;
    // A missing library is no error here; later dlerror() calls must not report it.
    dlerror();
}

[[maybe_unused]] const bool kept = (keep_loaded(), true);

}  // namespace
