// Layout loading: one engine node per described node, each kind's own pictures and texts first
// (they give the natural size), then the common properties, then the children, whose percent
// fields resolve against the finished node's size.
#include "engine/ui/LayoutLoader.h"

#include "engine/layout/LayoutDocument.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/services/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutTimelineAction.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TextBMFont.h"

#include <memory>

namespace engine {

namespace {

// Turns a parsed layout document into a tree of engine nodes by recursion. The createNode
// overloads end in TreeBuilder::buildRoot, which makes the root and then lets build and
// addChildren call each other down the description. A picture or font that cannot be loaded is
// logged with the document's name and the node's path, and building goes on, so one bad entry does
// not cost the whole tree. Null comes back only when the document itself cannot be loaded.
ImageSource toImageSource(const LayoutImage& image) {
    return image.source == LayoutImage::Source::eFrame ? ImageSource::eFrame : ImageSource::eFile;
}

// Keeps a reference to the document, not a copy, so the document has to outlive the builder. The
// builder has no other state; sizes travel down as arguments.
class TreeBuilder {
public:
    explicit TreeBuilder(const LayoutDocument& document) : m_document(document) {}

    // The root is a plain node whatever kind is described, and its size comes from the caller. Its
    // described position, scale, rotation, tag and touch flag are not applied, which leaves
    // placing it to the caller.
    Node* buildRoot(const Size& rootSize) const {
        const LayoutNodeDesc& desc = m_document.getRoot();
        Node* root = Node::create();
        root->setName(desc.name);
        root->setContentSize(rootSize);
        root->setAnchorPoint(desc.anchor);
        applyAppearance(*root, desc);
        addChildren(*root, desc);
        return root;
    }

private:
    Node* build(const LayoutNodeDesc& desc, const Size& parentSize) const {
        Node* node = createOfKind(desc);
        // Follows createOfKind because loading pictures sets a natural size, which a described
        // size must override.
        applyGeometry(*node, desc, parentSize);
        applyAppearance(*node, desc);
        applyTouch(*node, desc);
        addChildren(*node, desc);
        return node;
    }

    // Passes on the node's actual size, whether it was described or came from a picture. In a
    // 400x300 parent, a child with percentSize 0.5 by 0.5 becomes 200x150, and a grandchild at
    // percentPosition x 0.5 then lands at x = 100.
    void addChildren(Node& node, const LayoutNodeDesc& desc) const {
        for (const LayoutNodeDesc& childDesc : desc.children) {
            // The child arrives with its own subtree complete, so nodes are attached from the
            // leaves upwards.
            node.addChild(build(childDesc, node.getContentSize()), childDesc.zOrder);
        }
    }

    Node* createOfKind(const LayoutNodeDesc& desc) const {
        switch (desc.kind) {
        case LayoutNodeKind::eNode:
            return Node::create();
        case LayoutNodeKind::eSprite:
            return createSprite(desc);
        case LayoutNodeKind::eImageView:
            return createImageView(desc);
        case LayoutNodeKind::eButton:
            return createButton(desc);
        case LayoutNodeKind::eCheckBox:
            return createCheckBox(desc);
        case LayoutNodeKind::eTextBMFont:
            return createText(desc);
        case LayoutNodeKind::eLayer:
        case LayoutNodeKind::ePanel:
            return createPanel(desc);
        }
        // Reached when the kind matches no case; a plain node still gives the children a parent.
        return Node::create();
    }

    Node* createSprite(const LayoutNodeDesc& desc) const {
        const LayoutImage& image = desc.image;
        Sprite* sprite = image.source == LayoutImage::Source::eFrame
                             ? Sprite::createWithSpriteFrameName(image.name)
                             : Sprite::create(image.name);
        if (sprite == nullptr) {
            reportMissingImage(desc, "image", image);
            // An empty sprite takes the place of the missing one, so the name, position and
            // children of the description are kept.
            sprite = Sprite::create();
        }
        return sprite;
    }

    Node* createImageView(const LayoutNodeDesc& desc) const {
        ImageView* view = ImageView::create();
        loadImage(desc, "image", desc.image, [view](const std::string& name, ImageSource source) {
            return view->loadTexture(name, source);
        });
        // Without described margins the view keeps its default of plain stretching.
        if (desc.nineSlice) {
            view->setScale9Enabled(true);
            view->setCapInsetMargins(desc.nineSlice->left, desc.nineSlice->right,
                                     desc.nineSlice->top, desc.nineSlice->bottom);
        }
        return view;
    }

    Node* createButton(const LayoutNodeDesc& desc) const {
        const LayoutButtonProps& props = desc.button;
        Button* button = Button::create();
        loadImage(desc, "normal", props.normal, [button](const std::string& name, ImageSource s) {
            return button->loadTextureNormal(name, s);
        });
        loadImage(desc, "pressed", props.pressed, [button](const std::string& name, ImageSource s) {
            return button->loadTexturePressed(name, s);
        });
        loadImage(desc, "disabled", props.disabled,
                  [button](const std::string& name, ImageSource s) {
                      return button->loadTextureDisabled(name, s);
                  });
        // One set of margins serves all three pictures of the button.
        if (props.nineSlice) {
            button->setScale9Enabled(true);
            button->setCapInsetMargins(props.nineSlice->left, props.nineSlice->right,
                                       props.nineSlice->top, props.nineSlice->bottom);
        }
        if (props.title) {
            // Text and colour go first: setTitleFontFile builds the label from the stored values,
            // and if the font fails they remain readable on the button.
            button->setTitleText(props.title->text);
            button->setTitleColor(props.title->color);
            if (!button->setTitleFontFile(props.title->font)) {
                reportMissingFont(desc, "title.font", props.title->font);
            }
        }
        button->setEnabled(props.enabled);
        return button;
    }

    Node* createCheckBox(const LayoutNodeDesc& desc) const {
        const LayoutCheckBoxProps& props = desc.checkBox;
        CheckBox* box = CheckBox::create();
        loadImage(desc, "background", props.background,
                  [box](const std::string& name, ImageSource s) {
                      return box->loadTextureBackground(name, s);
                  });
        loadImage(desc, "backgroundSelected", props.backgroundSelected,
                  [box](const std::string& name, ImageSource s) {
                      return box->loadTextureBackgroundSelected(name, s);
                  });
        loadImage(desc, "cross", props.cross, [box](const std::string& name, ImageSource s) {
            return box->loadTextureCross(name, s);
        });
        loadImage(desc, "backgroundDisabled", props.backgroundDisabled,
                  [box](const std::string& name, ImageSource s) {
                      return box->loadTextureBackgroundDisabled(name, s);
                  });
        loadImage(desc, "crossDisabled", props.crossDisabled,
                  [box](const std::string& name, ImageSource s) {
                      return box->loadTextureCrossDisabled(name, s);
                  });
        // Setting the state from code does not call the listener, so loading a layout reports no
        // selection.
        box->setSelected(props.selected);
        box->setEnabled(props.enabled);
        return box;
    }

    Node* createText(const LayoutNodeDesc& desc) const {
        TextBMFont* text = TextBMFont::create(desc.text, desc.font);
        // A missing label is the sign that the font could not be used; the node itself is kept.
        if (text->getLabel() == nullptr) {
            reportMissingFont(desc, "font", desc.font);
        }
        return text;
    }

    // Serves both layers and panels. Without a described colour no background is set.
    static Node* createPanel(const LayoutNodeDesc& desc) {
        Panel* panel = Panel::create();
        if (desc.backgroundColor) {
            panel->setBackgroundColor(*desc.backgroundColor);
        }
        return panel;
    }

    // Loads one optional picture of a widget; an unset one is simply left out.
    template <typename Load>
    void loadImage(const LayoutNodeDesc& desc, const char* field, const LayoutImage& image,
                   Load load) const {
        // The isSet() test comes first, so a picture that was not described is neither loaded nor
        // logged; only one that was asked for and failed is reported.
        if (image.isSet() && !load(image.name, toImageSource(image))) {
            reportMissingImage(desc, field, image);
        }
    }

    // Percent values resolve against the parent's size, which is why it is handed in: the node has
    // no parent yet at this point.
    static void applyGeometry(Node& node, const LayoutNodeDesc& desc, const Size& parentSize) {
        node.setName(desc.name);
        node.setTag(desc.tag);
        // A fixed size wins over a percent size. With neither, the node keeps the size its
        // creation gave it, such as a picture's natural size.
        if (desc.contentSize) {
            node.setContentSize(*desc.contentSize);
        } else if (desc.percentSize) {
            // The values are fractions, not hundredths: 0.25 of a parent 800 wide gives 200.
            node.setContentSize(Size(desc.percentSize->width * parentSize.width,
                                     desc.percentSize->height * parentSize.height));
        }
        node.setAnchorPoint(desc.anchor);
        // Here the percent form wins over the fixed one, the reverse of the size rule above.
        if (desc.percentPosition) {
            node.setPosition(desc.percentPosition->x * parentSize.width,
                             desc.percentPosition->y * parentSize.height);
        } else {
            node.setPosition(desc.position);
        }
        node.setScale(desc.scaleX, desc.scaleY);
        node.setRotation(desc.rotation);
    }

    // Shared by the root and all other nodes, so it holds only properties that do not depend on a
    // parent's size.
    static void applyAppearance(Node& node, const LayoutNodeDesc& desc) {
        node.setVisible(desc.visible);
        node.setOpacity(desc.opacity);
        node.setColor(desc.color);
        node.setCascadeOpacityEnabled(desc.cascadeOpacity);
        node.setCascadeColorEnabled(desc.cascadeColor);
    }

    // Only widgets take touches; a Layer is a plain container even though it is built as a
    // panel, so that its fill can be drawn.
    void applyTouch(Node& node, const LayoutNodeDesc& desc) const {
        auto* widget = dynamic_cast<Widget*>(&node);
        const bool canTouch = widget != nullptr && desc.kind != LayoutNodeKind::eLayer;
        if (canTouch) {
            // Replaces whatever the widget's init() chose: a button switches touches on for
            // itself, and a description with touchEnabled false turns them off again.
            widget->setTouchEnabled(desc.touchEnabled);
        } else if (desc.touchEnabled) {
            // Logged only when touches were asked for, so ordinary sprites and layers stay quiet.
            Log::print("%s: %s: a %s takes no touches; touchEnabled is ignored", sourceName(),
                       desc.path.c_str(), LayoutDocument::kindName(desc.kind));
        }
    }

    void reportMissingImage(const LayoutNodeDesc& desc, const char* field,
                            const LayoutImage& image) const {
        const char* source = image.source == LayoutImage::Source::eFrame ? "frame" : "file";
        Log::print("%s: %s.%s: %s \"%s\" not found; the node is built without it", sourceName(),
                   desc.path.c_str(), field, source, image.name.c_str());
    }

    void reportMissingFont(const LayoutNodeDesc& desc, const char* field,
                           const std::string& font) const {
        Log::print("%s: %s.%s: font \"%s\" cannot be loaded; the text is kept but not drawn",
                   sourceName(), desc.path.c_str(), field, font.c_str());
    }

    const char* sourceName() const { return m_document.getSourceName().c_str(); }

    const LayoutDocument& m_document;
};

} // namespace

Node* LayoutLoader::createNode(const std::string& file) {
    // The document lives only until this function returns; the tree is finished by then.
    const std::unique_ptr<LayoutDocument> document = LayoutDocument::loadFile(file);
    return document ? createNode(*document) : nullptr;
}

Node* LayoutLoader::createNode(const std::string& file, const Size& visibleSize) {
    const std::unique_ptr<LayoutDocument> document = LayoutDocument::loadFile(file);
    return document ? createNode(*document, visibleSize) : nullptr;
}

// Uses the size the layout was designed for, so percent fields of the root's children resolve as
// in the design.
Node* LayoutLoader::createNode(const LayoutDocument& document) {
    return createNode(document, document.getDesignSize());
}

// The other overloads lead here. A rootSize that differs from the design size changes
// percent-based children, while fixed positions and sizes stay as described.
Node* LayoutLoader::createNode(const LayoutDocument& document, const Size& rootSize) {
    return TreeBuilder(document).buildRoot(rootSize);
}

LayoutTimelineAction* LayoutLoader::createTimeline(const std::string& file) {
    return LayoutTimelineAction::createWithFile(file);
}

// Searches depth first and tests a node before its children. With duplicate names the first in
// that order wins, so a match deep in the first child's subtree comes before the second child
// itself. An empty name finds nothing, as it would otherwise match the first unnamed node.
Node* LayoutLoader::findNodeByName(Node* root, const std::string& name) {
    if (root == nullptr || name.empty()) {
        return nullptr;
    }
    if (root->getName() == name) {
        return root;
    }
    for (Node* child : root->getChildren()) {
        if (Node* found = findNodeByName(child, name)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace engine
