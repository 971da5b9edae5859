#pragma once

// Told by list widgets. No virtual destructor: owners are never deleted through it.

namespace Tando {

class ListListener {
public:
    virtual void ListClicked(int /*id*/, int /*index*/, int /*clickCount*/) {}
    virtual void ListClosed(int /*id*/) {}
    virtual void ListHiliteChanged(int /*id*/, int /*oldIndex*/, int /*newIndex*/) {}
};

} // namespace Tando
