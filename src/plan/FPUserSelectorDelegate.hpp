#pragma once

#include <cstdint>
#include <memory>

// The selector as its delegate sees it: the tag that tells a delegate with several editable values
// which one is meant. The on-screen selectors (controls) implement it; the model declares it so
// that it need not know the controls.
class FPUserSelectorInterface {
public:
    virtual ~FPUserSelectorInterface() = default;
    virtual std::int64_t tag() const = 0;
};

// An object that a colour wheel or a width slider edits. Selectors hold it weakly through
// weakSelectorDelegate(), which becomes empty when the object is destroyed, whoever owns it (items
// and floors are shared, the block is owned by the editor alone). A copy is another object with a
// lifetime of its own. Main thread only: a locked reference does not keep the object alive.
class FPUserSelectorDelegate {
public:
    virtual ~FPUserSelectorDelegate() = default;

    std::weak_ptr<FPUserSelectorDelegate> weakSelectorDelegate()
    {
        return std::shared_ptr<FPUserSelectorDelegate>(lifetime_.token, this);
    }

private:
    // Lives and dies with the object; a copy of the object gets a token of its own.
    struct Lifetime {
        Lifetime() = default;
        Lifetime(const Lifetime&) {}
        Lifetime& operator=(const Lifetime&) { return *this; }
        std::shared_ptr<char> token = std::make_shared<char>();
    };
    Lifetime lifetime_;
};
