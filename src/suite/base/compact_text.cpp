/*
 * Keeps a text in place or in a heap block owned by one object, with tag_ deciding how bytes_ is
 * read. Both assignments and the destructor go through Release, which trusts tag_ to say whether
 * there is a block to free. Copies get a block of their own through Assign, while moves take over
 * the pointer.
 */
#include "suite/base/compact_text.h"

#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

namespace suite {

char* CompactText::HeapData() const {
    char* data = nullptr;
    // bytes_ is a char array with no pointer alignment, so the pointer is copied out instead of
    // read through a cast.
    std::memcpy(&data, bytes_, sizeof data);
    return data;
}

std::uint32_t CompactText::HeapSize() const {
    std::uint32_t size = 0;
    std::memcpy(&size, bytes_ + sizeof(char*), sizeof size);
    return size;
}

void CompactText::Release() {
    if (OnHeap()) delete[] HeapData();
    tag_ = 0;
}

void CompactText::Assign(std::string_view text) {
    if (text.size() > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("text too long for a cell");
    if (text.size() <= kInside) {
        // The text may lie in our own heap block: copy it before that goes.
        char inside[kInside];
        std::memcpy(inside, text.data(), text.size());
        Release();
        std::memcpy(bytes_, inside, text.size());
        tag_ = static_cast<std::uint8_t>(text.size());
        return;
    }
    // The new block is filled before Release because text may view the old one, and a throwing new
    // leaves the old value whole.
    char* data = new char[text.size()];
    std::memcpy(data, text.data(), text.size());
    const auto size = static_cast<std::uint32_t>(text.size());
    Release();
    std::memcpy(bytes_, &data, sizeof data);
    std::memcpy(bytes_ + sizeof data, &size, sizeof size);
    tag_ = kOnHeap;
}

std::string_view CompactText::View() const {
    if (OnHeap()) return {HeapData(), HeapSize()};
    if (IsNull()) return {};
    return {bytes_, tag_};
}

CompactText::CompactText(CompactText&& other) noexcept {
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    // Tag 0 ends the source's ownership, so the block is freed once; a moved-from NULL becomes
    // empty text.
    tag_ = std::exchange(other.tag_, std::uint8_t{0});
}

CompactText::CompactText(const CompactText& other) {
    if (other.IsNull())
        tag_ = kNull;
    else
        Assign(other.View());
}

CompactText& CompactText::operator=(const CompactText& other) {
    if (this == &other) return *this;
    if (other.IsNull())
        SetNull();
    else
        Assign(other.View());
    return *this;
}

CompactText& CompactText::operator=(CompactText&& other) noexcept {
    if (this != &other) {
        Release();
        std::memcpy(bytes_, other.bytes_, sizeof bytes_);
        tag_ = std::exchange(other.tag_, std::uint8_t{0});
    }
    return *this;
}

}  // namespace suite
