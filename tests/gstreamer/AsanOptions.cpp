// Under AddressSanitizer, the stacks of allocations are walked in full in the GStreamer tests:
// GLib and GStreamer are built without frame pointers, so the fast walk stops at g_malloc and
// leaves LeakSanitizer nothing to tell GLib's own by-design leaks (tests/lsan.supp) from ours.
// The full walk is slower, so only the executables that run GStreamer take it.
// The name is the sanitizer runtime's own hook, reserved on purpose.
// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" const char* __asan_default_options();

// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
