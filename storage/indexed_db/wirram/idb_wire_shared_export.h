#ifndef STORAGE_INDEXED_DB_WIRRAM_IDB_WIRE_SHARED_EXPORT_H_
#define STORAGE_INDEXED_DB_WIRRAM_IDB_WIRE_SHARED_EXPORT_H_

// Symbols marked with IDB_WIRE_SHARED_EXPORT are the interface of the
// idb_wire_shared shared library; everything else is hidden.
#if defined(IDB_WIRE_SHARED_IMPLEMENTATION)
#if defined(_WIN32)
#define IDB_WIRE_SHARED_EXPORT __declspec(dllexport)
#else
#define IDB_WIRE_SHARED_EXPORT __attribute__((visibility("default")))
#endif
#elif defined(COMPONENT_BUILD) && defined(_WIN32)
#define IDB_WIRE_SHARED_EXPORT __declspec(dllimport)
#else
#define IDB_WIRE_SHARED_EXPORT
#endif

#endif  // STORAGE_INDEXED_DB_WIRRAM_IDB_WIRE_SHARED_EXPORT_H_
