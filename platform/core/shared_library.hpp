#pragma once
// System libraries that the first screen does not use (video and sound decoding, the desktop
// window, speech, QR codes) are opened when a facility is first asked for, not at the program's
// start: every library linked to the program is mapped and relocated by the dynamic loader before
// main, with everything it depends on (FFmpeg alone brings some fifty).
//
// A facility keeps its entry points in a table, one member per function named and typed as the
// library's header declares it, filled by name the first time the facility is used:
//
//   #define NW_QRENCODE_ENTRIES(X) X(QRcode_encodeData) X(QRcode_free)
//   struct QrencodeLibrary { NW_QRENCODE_ENTRIES(NW_LIBRARY_ENTRY) };
//   ...  SharedLibrary lib;
//        #define NW_BIND(name) lib.bind(table.name, #name, &error) &&
//        ok = lib.open(NW_SONAME_QRENCODE, &error) && NW_QRENCODE_ENTRIES(NW_BIND) true;
//
// The file names (sonames) come from the build, read from the libraries it found
// (platform/CMakeLists.txt). Nothing is ever closed: a facility's table stays valid for the life of
// the process.
#include <string>
#include <string_view>

// One member of an entry-point table: `name`, a pointer of the type of the function `name`.
#define NW_LIBRARY_ENTRY(name) decltype(&::name) name = nullptr;

namespace nw {

class SharedLibrary {
public:
    // Opens the library (and what it needs) by its file name; false, with the loader's message in
    // `error`, when it cannot be opened. The loader keeps one copy per process, however often it
    // is opened.
    bool open(const char* soname, std::string* error);
    bool isOpen() const { return handle_ != nullptr; }

    // Points `fn` at the library's function `name`; false, and `error` says which, when it lacks it.
    template <class F> bool bind(F*& fn, const char* name, std::string* error) const
    {
        fn = reinterpret_cast<F*>(symbol(name, error));
        return fn != nullptr;
    }

private:
    void* symbol(const char* name, std::string* error) const;
    void* handle_ = nullptr;
    std::string soname_;
};

// Whether a library whose file name starts with `prefix` ("libavcodec.so") is mapped into this
// process now.
bool isLibraryMapped(std::string_view prefix);

}  // namespace nw
