#pragma once

#include <memory>
#include <string>

class SHNode;

// The busy box: a 120-point square with 15-point rounded corners, black at 0.4 opacity, a white
// spinner and a message in bold 18-point white, centred on the screen above everything (scenes and
// fades included). One shared instance.
class KTActivityIndicator {
public:
    static KTActivityIndicator& shared();

    // Shows the box with the message, replacing any box already showing.
    void showAcitivityIndicatorWithMessage(const std::string& message);
    void hideActivityIndictor();
    bool isShowing() const;
    // The box's node while it shows (tests and screenshots look at it).
    const std::shared_ptr<SHNode>& node() const { return node_; }

private:
    KTActivityIndicator() = default;
    std::shared_ptr<SHNode> node_;
};
