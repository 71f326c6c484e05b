# Duktape, built from the amalgamated source that Debian's duktape-dev ships, with the options the
# web view needs and the packaged library lacks: an interrupt counter with an execution check (so a
# page script that runs away can be stopped), a call that brings that check forward to the next
# instruction (so an instruction that costs much, such as joining two long strings, is checked
# soon too), and the date taken from the app's clock.
# The hooks are defined by platform/web (nw_duktape_exec_check, nw_duktape_date_now).
set(NEARWELL_DUKTAPE_SOURCE_DIR "/usr/share/duktape" CACHE PATH "Folder holding duktape.c, duktape.h and duk_config.h")
foreach(file duktape.c duktape.h duk_config.h)
  if(NOT EXISTS "${NEARWELL_DUKTAPE_SOURCE_DIR}/${file}")
    message(FATAL_ERROR "Duktape source ${file} not found in ${NEARWELL_DUKTAPE_SOURCE_DIR} (install duktape-dev)")
  endif()
endforeach()

set(duk_dir "${CMAKE_BINARY_DIR}/duktape")
file(READ "${NEARWELL_DUKTAPE_SOURCE_DIR}/duktape.c" duk_source)
string(APPEND duk_source [=[

/* Nearwell: the running script checks its execution budget before its next instruction. */
void nw_duktape_check_soon(duk_context *ctx) {
	duk_hthread *thr = ((duk_hthread *) ctx)->heap->curr_thread;
	if (thr != NULL && thr->interrupt_counter > 0) {
		thr->interrupt_init -= thr->interrupt_counter;
		thr->interrupt_counter = 0;
	}
}
]=])
file(WRITE "${duk_dir}/duktape.c.new" "${duk_source}")
configure_file("${duk_dir}/duktape.c.new" "${duk_dir}/duktape.c" COPYONLY)
configure_file("${NEARWELL_DUKTAPE_SOURCE_DIR}/duktape.h" "${duk_dir}/duktape.h" COPYONLY)
file(READ "${NEARWELL_DUKTAPE_SOURCE_DIR}/duk_config.h" duk_config)
string(FIND "${duk_config}" "/* __OVERRIDE_DEFINES__ */" duk_marker)
if(duk_marker EQUAL -1)
  message(FATAL_ERROR "duk_config.h has no override marker")
endif()
string(REPLACE "/* __OVERRIDE_DEFINES__ */" [=[
#define DUK_USE_INTERRUPT_COUNTER
#if defined(__cplusplus)
extern "C" {
#endif
int nw_duktape_exec_check(void *udata);
double nw_duktape_date_now(void);
void nw_duktape_check_soon(duk_context *ctx);
#if defined(__cplusplus)
}
#endif
#define DUK_USE_EXEC_TIMEOUT_CHECK(udata) nw_duktape_exec_check((udata))
#define DUK_USE_DATE_GET_NOW(ctx) nw_duktape_date_now()
]=] duk_config "${duk_config}")
file(WRITE "${duk_dir}/duk_config.h.new" "${duk_config}")
configure_file("${duk_dir}/duk_config.h.new" "${duk_dir}/duk_config.h" COPYONLY)

add_library(nearwell_duktape STATIC "${duk_dir}/duktape.c")
set_source_files_properties("${duk_dir}/duktape.c" PROPERTIES LANGUAGE C)
target_include_directories(nearwell_duktape SYSTEM PUBLIC "${duk_dir}")
# Third-party code: no warnings, always optimised, and outside the sanitizers (they check our code).
target_compile_options(nearwell_duktape PRIVATE -w -O2 -fno-sanitize=all)
target_link_libraries(nearwell_duktape PUBLIC m)
