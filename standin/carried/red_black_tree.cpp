// The red-black tree steps behind std::map and std::set, in place of the C++
// runtime's, which is compiled for the i686 and uses instructions the
// Pentium lacks. They keep the runtime's layout: the header node's parent is
// the root, its left the leftmost node, its right the rightmost, and the
// header is red, which tells it from the root.
#include <bits/stl_tree.h>

namespace {

using Node = std::_Rb_tree_node_base;
constexpr std::_Rb_tree_color Red = std::_S_red;
constexpr std::_Rb_tree_color Black = std::_S_black;

bool IsBlack(const Node *node) { return node == nullptr || node->_M_color == Black; }

Node *Leftmost(Node *node) {
    while (node->_M_left != nullptr)
        node = node->_M_left;
    return node;
}

Node *Rightmost(Node *node) {
    while (node->_M_right != nullptr)
        node = node->_M_right;
    return node;
}

// Puts child where node stood under node's parent (or as the root).
void Replace(Node *node, Node *child, Node *&root) {
    if (node == root)
        root = child;
    else if (node == node->_M_parent->_M_left)
        node->_M_parent->_M_left = child;
    else
        node->_M_parent->_M_right = child;
}

// The sides of a node as members, so that each step is written once for
// both of its mirror images.
using Side = Node *Node::*;
constexpr Side Left = &Node::_M_left;
constexpr Side Right = &Node::_M_right;

// Turns node down towards side: its child on the other side takes its place.
void Rotate(Node *node, Node *&root, Side side, Side other) {
    Node *const pivot = node->*other;
    node->*other = pivot->*side;
    if (pivot->*side != nullptr)
        (pivot->*side)->_M_parent = node;
    pivot->_M_parent = node->_M_parent;
    Replace(node, pivot, root);
    pivot->*side = node;
    node->_M_parent = pivot;
}

Node *Next(Node *node) {
    if (node->_M_right != nullptr)
        return Leftmost(node->_M_right);
    Node *parent = node->_M_parent;
    while (node == parent->_M_right) {
        node = parent;
        parent = parent->_M_parent;
    }
    // From the rightmost node the climb ends at the header; from the header
    // of a tree with a single node it must not go round again.
    return node->_M_right != parent ? parent : node;
}

Node *Previous(Node *node) {
    if (node->_M_color == Red && node->_M_parent->_M_parent == node) // the header: the rightmost node
        return node->_M_right;
    if (node->_M_left != nullptr)
        return Rightmost(node->_M_left);
    Node *parent = node->_M_parent;
    while (node == parent->_M_left) {
        node = parent;
        parent = parent->_M_parent;
    }
    return parent;
}

} // namespace

namespace std {

_Rb_tree_node_base *_Rb_tree_increment(_Rb_tree_node_base *node) throw() { return Next(node); }

const _Rb_tree_node_base *_Rb_tree_increment(const _Rb_tree_node_base *node) throw() {
    return Next(const_cast<Node *>(node));
}

_Rb_tree_node_base *_Rb_tree_decrement(_Rb_tree_node_base *node) throw() { return Previous(node); }

const _Rb_tree_node_base *_Rb_tree_decrement(const _Rb_tree_node_base *node) throw() {
    return Previous(const_cast<Node *>(node));
}

void _Rb_tree_insert_and_rebalance(const bool insertLeft, _Rb_tree_node_base *node, _Rb_tree_node_base *parent,
                                   _Rb_tree_node_base &header) throw() {
    Node *&root = header._M_parent;
    node->_M_parent = parent;
    node->_M_left = nullptr;
    node->_M_right = nullptr;
    node->_M_color = Red;

    if (insertLeft) {
        parent->_M_left = node; // the header's left too, when the tree was empty
        if (parent == &header) {
            header._M_parent = node;
            header._M_right = node;
        } else if (parent == header._M_left) {
            header._M_left = node;
        }
    } else {
        parent->_M_right = node;
        if (parent == header._M_right)
            header._M_right = node;
    }

    while (node != root && node->_M_parent->_M_color == Red) {
        Node *const grandparent = node->_M_parent->_M_parent;
        const Side near = node->_M_parent == grandparent->_M_left ? Left : Right; // the parent's side
        const Side far = near == Left ? Right : Left;
        Node *const uncle = grandparent->*far;
        if (!IsBlack(uncle)) {
            node->_M_parent->_M_color = Black;
            uncle->_M_color = Black;
            grandparent->_M_color = Red;
            node = grandparent;
        } else {
            if (node == node->_M_parent->*far) {
                node = node->_M_parent;
                Rotate(node, root, near, far);
            }
            node->_M_parent->_M_color = Black;
            grandparent->_M_color = Red;
            Rotate(grandparent, root, far, near);
        }
    }
    root->_M_color = Black;
}

_Rb_tree_node_base *_Rb_tree_rebalance_for_erase(_Rb_tree_node_base *const doomed,
                                                 _Rb_tree_node_base &header) throw() {
    Node *&root = header._M_parent;
    Node *&leftmost = header._M_left;
    Node *&rightmost = header._M_right;
    Node *removed = doomed; // the node that leaves its place in the tree
    Node *child = nullptr;  // what takes removed's place; may be null
    Node *childParent = nullptr;

    if (removed->_M_left == nullptr) {
        child = removed->_M_right;
    } else if (removed->_M_right == nullptr) {
        child = removed->_M_left;
    } else {
        removed = Leftmost(removed->_M_right); // the successor, which has no left child
        child = removed->_M_right;
    }

    if (removed != doomed) {
        // The successor takes the doomed node's place and colour.
        doomed->_M_left->_M_parent = removed;
        removed->_M_left = doomed->_M_left;
        if (removed != doomed->_M_right) {
            childParent = removed->_M_parent;
            if (child != nullptr)
                child->_M_parent = removed->_M_parent;
            removed->_M_parent->_M_left = child;
            removed->_M_right = doomed->_M_right;
            doomed->_M_right->_M_parent = removed;
        } else {
            childParent = removed;
        }
        Replace(doomed, removed, root);
        removed->_M_parent = doomed->_M_parent;
        std::swap(removed->_M_color, doomed->_M_color);
        removed = doomed; // whose colour now is the one that left
    } else {
        childParent = removed->_M_parent;
        if (child != nullptr)
            child->_M_parent = removed->_M_parent;
        Replace(doomed, child, root);
        if (leftmost == doomed)
            leftmost = doomed->_M_right == nullptr ? doomed->_M_parent : Leftmost(child);
        if (rightmost == doomed)
            rightmost = doomed->_M_left == nullptr ? doomed->_M_parent : Rightmost(child);
    }

    if (removed->_M_color != Red) {
        while (child != root && IsBlack(child)) {
            const Side near = child == childParent->_M_left ? Left : Right; // the child's side
            const Side far = near == Left ? Right : Left;
            Node *sibling = childParent->*far;
            if (sibling->_M_color == Red) {
                sibling->_M_color = Black;
                childParent->_M_color = Red;
                Rotate(childParent, root, near, far);
                sibling = childParent->*far;
            }
            if (IsBlack(sibling->*near) && IsBlack(sibling->*far)) {
                sibling->_M_color = Red;
                child = childParent;
                childParent = childParent->_M_parent;
                continue;
            }
            if (IsBlack(sibling->*far)) {
                (sibling->*near)->_M_color = Black;
                sibling->_M_color = Red;
                Rotate(sibling, root, far, near);
                sibling = childParent->*far;
            }
            sibling->_M_color = childParent->_M_color;
            childParent->_M_color = Black;
            if (sibling->*far != nullptr)
                (sibling->*far)->_M_color = Black;
            Rotate(childParent, root, near, far);
            break;
        }
        if (child != nullptr)
            child->_M_color = Black;
    }
    return removed;
}

} // namespace std
