// A statically linked program cannot load shared libraries safely: glibc's static dlopen needs
// the very glibc it was linked with at run time. ICU's portability layer refers to dlopen for a
// library loader this program never calls; should it ever be called, it declines, as a missing
// library would.
extern "C" void* __wrap_dlopen(const char*, int) {
    return nullptr;
}
