#pragma once
// Finding the plug-in bundle and the files inside it.
//
// The module sits at <bundle>/Contents/x86_64-linux/<name>.so; its resources live in
// <bundle>/Contents/Resources/. Every lookup takes the module path explicitly as well, so that the
// rules can be exercised with a bundle folder made anywhere.

#include <cstddef>
#include <string>

// Longest path (including its terminating zero) that the resource lookups accept.
constexpr std::size_t kMaxBundlePathBytes = 2048;

// The text printed to standard output when the module path is too short to hold a bundle.
extern const char* const kBundleNotFoundMessage;

// File of the loaded module (shared object or executable) that holds the given code address;
// empty when the dynamic loader knows none.
std::string modulePathOf(const void* codeAddress);

// File of the module this code is linked into: the plug-in's .so inside a host.
std::string ownModulePath();

// Cuts the last three components off a module path, leaving the bundle folder. False when the path
// holds fewer than three '/'.
bool bundleFromModulePath(const std::string& modulePath, std::string& bundle);

// The resource loader's lookup: fails silently for an empty path, a path that does not fit
// kMaxBundlePathBytes, or one with fewer than three '/'.
bool findBundle(const std::string& modulePath, std::string& bundle);
bool findOwnBundle(std::string& bundle);

// The editor's lookup for its font: fails silently for an empty path, and prints
// kBundleNotFoundMessage to standard output when the path has fewer than three '/'.
bool findBundleOrReport(const std::string& modulePath, std::string& bundle);

// "<bundle>/Contents/Resources/".
std::string resourceFolderOf(const std::string& bundle);

// Path of the named resource in a resource folder (which ends with '/'). False for a null or empty
// name, a name with a byte above 127, or a result that does not fit kMaxBundlePathBytes. Whether the
// file exists is left to whoever opens it.
bool resourcePath(const std::string& resourceFolder, const char* name, std::string& path);

// The resource folder ("<bundle>/Contents/Resources/") of the plug-in's own bundle, shared by the editor
// binding, its bitmaps and the resource loader; empty until it was found (or when the module path holds
// no bundle). Any thread.
std::string getBundleResourceFolder();
// Looks the folder up from the module's own path the first time it is called, once per process (two
// instances may be constructed on two threads at once), and returns it. A folder set before is kept.
std::string lookUpBundleResourceFolder();
// Replaces the folder (tests point it at a bundle made in a scratch folder; empty clears it).
void setBundleResourceFolder(const std::string& folder);
