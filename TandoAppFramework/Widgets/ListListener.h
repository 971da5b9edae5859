#pragma once

// Told by list widgets. Owners are never deleted through it: its destructor is protected.

namespace Tando {

class ListListener {
public:
    virtual void ListClicked(int /*id*/, int /*index*/, int /*clickCount*/) {}
    virtual void ListClosed(int /*id*/) {}
    virtual void ListHiliteChanged(int /*id*/, int /*oldIndex*/, int /*newIndex*/) {}

protected:
    ~ListListener() = default;
};

} // namespace Tando
