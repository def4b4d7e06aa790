/*
 * Keeps the ownership tree of components and builds the shared string-list operations on a few
 * virtual primitives. A component adds itself to its owner's vector when made, and removes itself
 * when deleted or moved, so an owner's list holds only living children. TStrings derives Put, Add,
 * IndexOf, Text and the bulk copies from Count, Get, Insert, Delete and Clear, so a subclass need
 * supply only those.
 */
#include "win/Classes.h"

#include "rtl/Strings.h"

#include <algorithm>

namespace vcl {

TComponent::TComponent(TComponent* owner) : owner_(owner) {
    if (owner_) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
    DestroyComponents();
    if (owner_) {
        auto& list = owner_->components_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

void TComponent::SetOwner(TComponent* owner) {
    if (owner == owner_) return;
    if (owner_) {
        auto& list = owner_->components_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    owner_ = owner;
    if (owner_) owner_->components_.push_back(this);
}

void TComponent::Free() {
    BeforeDestruction();
    delete this;
}

// Pops each child before deleting it and clears its owner_, so the child's destructor skips
// erasing itself from this list; the loop frees the newest component first.
void TComponent::DestroyComponents() {
    while (!components_.empty()) {
        TComponent* last = components_.back();
        components_.pop_back();
        last->owner_ = nullptr;
        last->BeforeDestruction();
        delete last;
    }
}

void TStrings::CheckIndex(int index, int count) const {
    if (index < 0 || index >= count)
        throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
}

// The index is checked first, so an out-of-range Put raises before anything is deleted.
void TStrings::Put(int index, const std::string& text) {
    CheckIndex(index, Count());
    Delete(index);
    Insert(index, text);
}

int TStrings::Add(const std::string& text) {
    int index = Count();
    Insert(index, text);
    return index;
}

int TStrings::IndexOf(const std::string& text) const {
    for (int i = 0, n = Count(); i < n; ++i)
        if (AnsiSameText(Get(i), text)) return i;
    return -1;
}

std::string TStrings::Text() const {
    std::string text;
    for (int i = 0, n = Count(); i < n; ++i)
        text += Get(i) + "\r\n";
    return text;
}

void TStrings::SetText(const std::string& text) {
    TStringList lines;
    lines.SetText(text);
    Assign(lines);
}

void TStrings::Assign(const TStringList& lines) {
    Clear();
    AddStrings(lines);
}

void TStrings::AddStrings(const TStringList& lines) {
    for (const std::string& line : lines)
        Add(line);
}

TStringList TStrings::ToStringList() const {
    TStringList list;
    for (int i = 0, n = Count(); i < n; ++i)
        list.Add(Get(i));
    return list;
}

} // namespace vcl
