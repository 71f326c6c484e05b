# Duktape, built from the amalgamated source that Debian's duktape-dev ships, with the options the
# web view needs and the packaged library lacks: an interrupt counter with an execution check (so a
# page script that runs away can be stopped), a call that brings that check forward to the next
# instruction (so an instruction that costs much, such as joining two long strings, is checked
# soon too), and the date taken from the app's clock.
# duktape-budget-checks.patch (made against Duktape 2.7.0) makes the built-in loops a script can make
# long ask the time check too: the array built-ins over `length`, the string built-ins that build
# strings, JSON.parse and JSON.stringify, key lists and the regexp executor's steps; and keeps a
# closure's fileName fixed, which tells the client's own code from the page's.
# The hooks are defined by platform/web (nw_duktape_exec_check, nw_duktape_loop_time_check,
# nw_duktape_date_now).
set(NEARWELL_DUKTAPE_SOURCE_DIR "/usr/share/duktape" CACHE PATH "Folder holding duktape.c, duktape.h and duk_config.h")
foreach(file duktape.c duktape.h duk_config.h)
  if(NOT EXISTS "${NEARWELL_DUKTAPE_SOURCE_DIR}/${file}")
    message(FATAL_ERROR "Duktape source ${file} not found in ${NEARWELL_DUKTAPE_SOURCE_DIR} (install duktape-dev)")
  endif()
endforeach()

set(duk_dir "${CMAKE_BINARY_DIR}/duktape")
set(duk_patch "${CMAKE_CURRENT_LIST_DIR}/duktape-budget-checks.patch")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${duk_patch}")
find_program(NEARWELL_PATCH patch)
if(NOT NEARWELL_PATCH)
  message(FATAL_ERROR "patch not found (install patch)")
endif()
file(MAKE_DIRECTORY "${duk_dir}")
file(COPY_FILE "${NEARWELL_DUKTAPE_SOURCE_DIR}/duktape.c" "${duk_dir}/duktape.c.patched")
execute_process(COMMAND "${NEARWELL_PATCH}" --silent --forward --no-backup-if-mismatch
                        "${duk_dir}/duktape.c.patched" "${duk_patch}"
                RESULT_VARIABLE duk_patched OUTPUT_VARIABLE duk_patch_output ERROR_VARIABLE duk_patch_output)
if(NOT duk_patched EQUAL 0)
  message(FATAL_ERROR "Duktape's source in ${NEARWELL_DUKTAPE_SOURCE_DIR} does not take ${duk_patch} "
                      "(made against Duktape 2.7.0): ${duk_patch_output}")
endif()
file(READ "${duk_dir}/duktape.c.patched" duk_source)
string(APPEND duk_source [=[

/* Nearwell: the running script checks its execution budget before its next instruction. */
void nw_duktape_check_soon(duk_context *ctx) {
	duk_hthread *thr = ((duk_hthread *) ctx)->heap->curr_thread;
	if (thr != NULL && thr->interrupt_counter > 0) {
		thr->interrupt_init -= thr->interrupt_counter;
		thr->interrupt_counter = 0;
	}
	nw_duktape_loop_countdown = 1;
}

/* Nearwell: the built-in loops' time check (NW_LOOP_CHECK), every few thousand rounds. Past the
 * budget the call throws, and the next instruction is checked at once, so that the script goes on
 * stopping as it does from the executor's own check. Nothing is thrown where nothing would catch
 * it (a call from C outside any protected call).
 */
unsigned int nw_duktape_loop_countdown = 4096;

void nw_duktape_loop_check(struct duk_hthread *thr) {
	nw_duktape_loop_countdown = 4096;
	if (thr->heap->lj.jmpbuf_ptr == NULL || !nw_duktape_loop_time_check(thr->heap->heap_udata)) {
		return;
	}
	thr->interrupt_init = 0;
	thr->interrupt_counter = 0;
	DUK_ERROR_RANGE(thr, "execution timeout");
}

/* Nearwell: whether code not compiled as the client's own (fileName NW_DUKTAPE_CLIENT_FILE_NAME)
 * is running: any compiled function on the call stacks of the running thread and its resumers.
 */
int nw_duktape_page_code_running(duk_context *ctx) {
	duk_heap *heap = ((duk_hthread *) ctx)->heap;
	const duk_size_t own_length = sizeof(NW_DUKTAPE_CLIENT_FILE_NAME) - 1;
	duk_hthread *thr;
	for (thr = heap->curr_thread; thr != NULL; thr = thr->resumer) {
		duk_activation *act;
		for (act = thr->callstack_curr; act != NULL; act = act->parent) {
			duk_hobject *func = DUK_ACT_GET_FUNC(act);
			duk_tval *tv;
			duk_hstring *name;
			if (func == NULL || !DUK_HOBJECT_IS_COMPFUNC(func)) {
				continue;
			}
			tv = duk_hobject_find_entry_tval_ptr_stridx(heap, func, DUK_STRIDX_FILE_NAME);
			if (tv == NULL || !DUK_TVAL_IS_STRING(tv)) {
				return 1;
			}
			name = DUK_TVAL_GET_STRING(tv);
			if (DUK_HSTRING_GET_BYTELEN(name) != own_length ||
			    duk_memcmp(DUK_HSTRING_GET_DATA(name), NW_DUKTAPE_CLIENT_FILE_NAME, own_length) != 0) {
				return 1;
			}
		}
	}
	return 0;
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
/* The file name the client's own code (its evaluations, the page's prelude) is compiled under. */
#define NW_DUKTAPE_CLIENT_FILE_NAME "nearwell:client"
#if defined(__cplusplus)
extern "C" {
#endif
int nw_duktape_exec_check(void *udata);
int nw_duktape_loop_time_check(void *udata);
double nw_duktape_date_now(void);
void nw_duktape_check_soon(duk_context *ctx);
int nw_duktape_page_code_running(duk_context *ctx);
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
