// Leak-checker suppressions for the libraries under the window tests (no tests here; the file
// name only puts it in the test binary). Mesa's software rasteriser and D-Bus (which SDL's X11
// driver starts) keep a few allocations for the life of the process that LeakSanitizer reports
// at exit; they are theirs, not ours. Built into the binary so that sanitizer runs need no
// extra options.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TRAILHEAD_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TRAILHEAD_ASAN 1
#endif

#ifdef TRAILHEAD_ASAN
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\n"
           "leak:libgallium\n"
           "leak:libEGL_mesa.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libdbus-1.so\n";
}
#endif
