#pragma once

// A counted handle on an entry of the shared-image cache, or on a plain image
// held outside the cache. The cache frees an entry on its next clean-up pass
// after the last handle on it went away. Every handle must be released before
// the application object is destroyed, which frees the whole cache.

namespace Tando {

class DDImage;
class Image;
class MemoryImage;
class SharedImage;

class SharedImageRef {
public:
    SharedImage* mEntry;      // not owned; null = none
    MemoryImage* mPlainImage; // null = none; deleted on release when mOwnsPlainImage
    // Set by a holder that hands the handle an image to free with it; the
    // constructors and assignments leave it as it is.
    bool mOwnsPlainImage;

    SharedImageRef();
    // Adds one to the entry's count; a null entry gives an empty handle.
    SharedImageRef(SharedImage* entry);
    // The same entry (one more count) and the same plain image, not owned.
    SharedImageRef(const SharedImageRef& other);
    ~SharedImageRef();

    // Takes the other's entry, not its plain image.
    SharedImageRef& operator=(const SharedImageRef& other);
    SharedImageRef& operator=(SharedImage* entry);
    SharedImageRef& operator=(MemoryImage* image);

    // Frees an owned plain image, forgets the plain image, and drops the
    // entry (the last handle marks the cache for a clean-up pass).
    void Release();

    // The entry's image only; null without an entry.
    operator DDImage*() const;
    // The plain image when there is one, else the entry's image.
    operator MemoryImage*() const;
    operator Image*() const;
    MemoryImage* operator->() const;
};

} // namespace Tando
