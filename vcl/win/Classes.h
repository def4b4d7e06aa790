// The roots of the window classes: objects that are not copied, components that
// own components, events, and the string lists that controls show.
#pragma once

#include "rtl/Exceptions.h"
#include "rtl/StringList.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vcl {

// A call that the object's state does not allow (showing a visible form modally ...).
class EInvalidOperation : public Exception {
    using Exception::Exception;
};

class TObject {
  public:
    TObject() = default;
    virtual ~TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
};

using TNotifyEvent = std::function<void(TObject* sender)>;

// A member function as an event: Button1->OnClick = Bind(this, &TForm1::Button1Click);
template <class O, class C, class R, class... A>
std::function<R(A...)> Bind(O* object, R (C::*method)(A...)) {
    C* target = object;
    return [target, method](A... args) -> R { return (target->*method)(std::forward<A>(args)...); };
}

// A component owns the components created with it as owner and frees them, last
// first, when it goes; one freed earlier leaves its owner's list.
class TComponent : public TObject {
  public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;

    TComponent* Owner() const { return owner_; }
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int index) const { return components_.at(static_cast<size_t>(index)); }
    const std::string& Name() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }
    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

    // Runs what needs the whole object (a form's OnDestroy), then deletes it.
    void Free();
    // Called by Free and by an owner before it deletes the component.
    virtual void BeforeDestruction() {}

  protected:
    void DestroyComponents();
    // Moves the component into another owner's list.
    void SetOwner(TComponent* owner);

  private:
    TComponent* owner_;
    std::vector<TComponent*> components_;
    std::string name_;
    int tag_ = 0;
};

// Frees with Free(), so that a form's OnDestroy runs while all of it exists.
struct FreeDeleter {
    void operator()(TComponent* component) const { component->Free(); }
};

// Lines or items shown by a control. Index errors raise EStringListError.
class TStrings {
  public:
    virtual ~TStrings() = default;

    virtual int Count() const = 0;
    virtual std::string Get(int index) const = 0;
    std::string operator[](int index) const { return Get(index); }
    virtual void Put(int index, const std::string& text);
    // Returns the index the text landed at (a sorted list puts it in its place).
    virtual int Add(const std::string& text);
    virtual void Insert(int index, const std::string& text) = 0;
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;
    // Without regard to case, as TStringList; -1 when absent.
    virtual int IndexOf(const std::string& text) const;

    // Each line followed by CR LF; setting it splits at CR LF, LF or CR.
    virtual std::string Text() const;
    virtual void SetText(const std::string& text);
    void Assign(const TStringList& lines);
    void AddStrings(const TStringList& lines);
    TStringList ToStringList() const;

  protected:
    void CheckIndex(int index, int count) const;
};

} // namespace vcl
