// Linked into every program of the project (see the leak_check_options target).
#if defined(__SANITIZE_ADDRESS__)
// The GL driver keeps thread-local storage in modules it loads itself, and the leak checker's
// scan of such storage can read a range that is not mapped and crash at exit: it is left out
// (leaks are still found everywhere else). Only a program's own definition takes effect, so
// each program carries this one.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif
