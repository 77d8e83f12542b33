// A statically linked program cannot load shared libraries safely: glibc's static dlopen needs
// the very glibc it was linked with at run time. ICU calls dlopen only to load plugins, which
// this program never asks for, so every call declines, as a missing library would.
extern "C" void* __wrap_dlopen(const char*, int) {
    return nullptr;
}
