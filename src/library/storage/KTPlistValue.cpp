/*
 * Implements the insertion-ordered dictionary and the copy-on-write value tree. A dictionary keeps
 * its entries in a vector, adds a hash index from key to position once it holds kIndexThreshold
 * entries, and while matching holds the earlier node and a count of its entries set again. Any
 * call other than a matching set settles, copying the matched prefix into entries_, and nodeOf
 * hands back the earlier node itself when every entry matched. Mutable value accessors copy a
 * shared node one level before answering a pointer.
 */
#include "library/storage/KTPlistValue.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

KTPlistDictionary::KTPlistDictionary() = default;
KTPlistDictionary::~KTPlistDictionary() = default;

// Reading other.entries() settles a matching source first, so the copy gets its matched prefix and
// is never matching itself; an index is built only when the source had one.
KTPlistDictionary::KTPlistDictionary(const KTPlistDictionary& other) : entries_(other.entries())
{
    if (other.index_)
        rebuildIndex();
}

// The matching state moves along; the source is left empty with a zero count, so its size()
// answers 0.
KTPlistDictionary::KTPlistDictionary(KTPlistDictionary&& other) noexcept
    : entries_(std::move(other.entries_)), index_(std::move(other.index_)), matching_(std::move(other.matching_)),
      matched_(other.matched_), capacity_(other.capacity_)
{
    other.entries_.clear();
    other.matched_ = 0;
}

// Index and matching state are dropped first, so nothing keeps pointing at the earlier dictionary.
KTPlistDictionary& KTPlistDictionary::operator=(const KTPlistDictionary& other)
{
    if (this != &other) {
        entries_ = other.entries();
        index_.reset();
        matching_.reset();
        matched_ = 0;
        if (other.index_)
            rebuildIndex();
    }
    return *this;
}

KTPlistDictionary& KTPlistDictionary::operator=(KTPlistDictionary&& other) noexcept
{
    if (this != &other) {
        entries_ = std::move(other.entries_);
        index_ = std::move(other.index_);
        matching_ = std::move(other.matching_);
        matched_ = other.matched_;
        capacity_ = other.capacity_;
        other.entries_.clear();
        other.matched_ = 0;
    }
    return *this;
}

KTPlistDictionary KTPlistDictionary::matching(const KTPlistValue& previous)
{
    KTPlistDictionary dictionary;
    if (const auto* node = std::get_if<KTPlistValue::DictionaryNode>(&previous.storage_))
        dictionary.matching_ = *node;
    return dictionary;
}

// The local pointer keeps the earlier node alive while its first matched_ entries are copied, and
// any capacity asked for while matching is honoured here. Example: earlier {a, b, c} with two
// matched gives entries {a, b}, so size() still answers 2.
void KTPlistDictionary::settleMatching() const
{
    const std::shared_ptr<KTPlistDictionary> earlier = std::move(matching_);
    matching_.reset();
    entries_.reserve(std::max(capacity_, matched_));
    entries_.assign(earlier->entries_.begin(), earlier->entries_.begin() + static_cast<std::ptrdiff_t>(matched_));
    matched_ = 0;
    if (entries_.size() >= kIndexThreshold)
        rebuildIndex();
}

// Settling first makes the answered positions index entries_ rather than the earlier node.
std::ptrdiff_t KTPlistDictionary::indexOf(std::string_view key) const
{
    settle();
    if (index_) {
        auto it = index_->find(std::string(key));
        return it == index_->end() ? -1 : static_cast<std::ptrdiff_t>(it->second);
    }
    // Saved objects' keys are mostly of similar lengths and many share their first letters, so
    // the last letter is looked at before the whole key.
    const std::size_t length = key.size();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const std::string& candidate = entries_[i].key;
        if (candidate.size() == length && (length == 0 || (candidate[length - 1] == key[length - 1] &&
                                                           candidate.compare(0, length, key) == 0)))
            return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
}

// Index positions must match those in entries_, so it is rebuilt after anything that shifts
// entries; below the threshold it is dropped and look-ups go linear. set never stores a key twice,
// so each key gets one slot.
void KTPlistDictionary::rebuildIndex() const
{
    if (entries_.size() < kIndexThreshold) {
        index_.reset();
        return;
    }
    index_ = std::make_unique<std::unordered_map<std::string, std::size_t>>();
    index_->reserve(entries_.size() * 2);
    for (std::size_t i = 0; i < entries_.size(); ++i)
        index_->emplace(entries_[i].key, i);
}

const KTPlistValue* KTPlistDictionary::find(std::string_view key) const
{
    auto i = indexOf(key);
    return i < 0 ? nullptr : &entries_[static_cast<std::size_t>(i)].value;
}

KTPlistValue* KTPlistDictionary::find(std::string_view key)
{
    auto i = indexOf(key);
    return i < 0 ? nullptr : &entries_[static_cast<std::size_t>(i)].value;
}

// While matching, a pair with the earlier node's next key and an identical value only advances the
// count. Example: earlier {a:1, b:2}; set a 1 makes the count 1, then set b 3 settles to {a:1} and
// appends b:3 the ordinary way.
void KTPlistDictionary::set(std::string_view key, KTPlistValue value)
{
    if (matching_) {
        // The earlier node is a value's, which is never left matching: its entries are its own.
        const std::vector<Entry>& earlier = matching_->entries_;
        if (matched_ < earlier.size() && earlier[matched_].key == key && earlier[matched_].value.identicalTo(value)) {
            ++matched_;
            return;
        }
        settleMatching();
    }
    // A replaced value keeps its position, so the index stays right.
    if (KTPlistValue* existing = find(key)) {
        *existing = std::move(value);
        return;
    }
    entries_.push_back(Entry{std::string(key), std::move(value)});
    // A new key joins an existing index at its position; without one, the index is built as the
    // size reaches the threshold.
    if (index_)
        index_->emplace(entries_.back().key, entries_.size() - 1);
    else if (entries_.size() >= kIndexThreshold)
        rebuildIndex();
}

bool KTPlistDictionary::remove(std::string_view key)
{
    auto i = indexOf(key);
    if (i < 0)
        return false;
    // Erasing shifts every later entry down one place, so the whole index is rebuilt, and dropped
    // if the size has fallen below the threshold.
    entries_.erase(entries_.begin() + i);
    if (index_)
        rebuildIndex();
    return true;
}

KTPlistValue& KTPlistDictionary::valueAtIndex(std::size_t index)
{
    settle();
    return entries_[index].value;
}

// Dropping the matching state makes this an ordinary empty dictionary that no longer compares
// against the earlier node.
void KTPlistDictionary::clear()
{
    entries_.clear();
    index_.reset();
    matching_.reset();
    matched_ = 0;
}

void KTPlistDictionary::reserve(std::size_t capacity)
{
    // While matching, entries_ is filled later by settleMatching, so the capacity is only
    // remembered for it.
    if (matching_)
        capacity_ = capacity;
    else
        entries_.reserve(capacity);
}

const KTPlistDictionary* KTPlistDictionary::dictionary(std::string_view key) const
{
    const KTPlistValue* v = find(key);
    return v ? v->asDictionary() : nullptr;
}

KTPlistDictionary* KTPlistDictionary::dictionary(std::string_view key)
{
    // Goes through the value's mutable accessor, which gives the value a node of its own if it
    // shares one.
    KTPlistValue* v = find(key);
    return v ? v->asDictionary() : nullptr;
}

const KTPlistArray* KTPlistDictionary::array(std::string_view key) const
{
    const KTPlistValue* v = find(key);
    return v ? v->asArray() : nullptr;
}

KTPlistArray* KTPlistDictionary::array(std::string_view key)
{
    KTPlistValue* v = find(key);
    return v ? v->asArray() : nullptr;
}

const std::string* KTPlistDictionary::string(std::string_view key) const
{
    const KTPlistValue* v = find(key);
    return v ? v->asString() : nullptr;
}

bool KTPlistDictionary::identicalTo(const KTPlistDictionary& other) const
{
    // Entries are compared position by position, so the same keys in another order are not
    // identical.
    if (this == &other)
        return true;
    settle();
    other.settle();
    if (entries_.size() != other.entries_.size())
        return false;
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].key != other.entries_[i].key || !entries_[i].value.identicalTo(other.entries_[i].value))
            return false;
    return true;
}

std::vector<KTPlistDictionary::Entry>::const_iterator KTPlistDictionary::begin() const { return entries().begin(); }
std::vector<KTPlistDictionary::Entry>::const_iterator KTPlistDictionary::end() const { return entries().end(); }

bool KTPlistDictionary::operator==(const KTPlistDictionary& other) const
{
    settle();
    other.settle();
    // Keys are unique in each dictionary, so equal sizes plus every key found in the other with an
    // equal value means the same keys, whatever their order.
    if (entries_.size() != other.entries_.size())
        return false;
    for (const Entry& e : entries_) {
        const KTPlistValue* theirs = other.find(e.key);
        if (!theirs || !(*theirs == e.value))
            return false;
    }
    return true;
}

KTPlistValue::KTPlistValue(KTPlistDictionary value) : storage_(nodeOf(std::move(value))) {}

// Any set that broke the match would have settled, so a full count means the dictionary repeats
// the earlier node exactly. Example: earlier three entries, all three set in order, answers that
// node; only two set gives a count of 2, so those two are settled into a new node.
KTPlistValue::DictionaryNode KTPlistValue::nodeOf(KTPlistDictionary&& value)
{
    // Written over an earlier dictionary and found the same: that very node.
    if (value.matching_ && value.matched_ == value.matching_->entries_.size()) {
        value.matched_ = 0;
        return std::move(value.matching_);
    }
    value.settle();
    return std::make_shared<KTPlistDictionary>(std::move(value));
}

// Arrays have no matching: each array value gets a new node.
KTPlistValue::KTPlistValue(KTPlistArray value) : storage_(std::make_shared<KTPlistArray>(std::move(value))) {}

const KTPlistDictionary* KTPlistValue::asDictionary() const
{
    const DictionaryNode* node = std::get_if<DictionaryNode>(&storage_);
    return node ? node->get() : nullptr;
}

const KTPlistArray* KTPlistValue::asArray() const
{
    const ArrayNode* node = std::get_if<ArrayNode>(&storage_);
    return node ? node->get() : nullptr;
}

namespace {

// Snapshots of a plan are read on other threads (the autosaver) while the main thread goes on
// changing its own values. A count of one read here may come from another thread just having let
// go of the node; its reads of the node must be over before this thread writes to it. The count is
// read relaxed, and the release of the other thread's decrement only orders those reads before a
// write made after an acquire.
void lastOwnerMayWrite() { std::atomic_thread_fence(std::memory_order_acquire); }

} // namespace

// A node shared with another value is copied (one level: its children stay shared) before it can
// be changed.
KTPlistDictionary* KTPlistValue::asDictionary()
{
    DictionaryNode* node = std::get_if<DictionaryNode>(&storage_);
    if (!node)
        return nullptr;
    // With other holders the node is replaced by a one-level copy, whose values still share their
    // child nodes, and this value becomes its sole holder; otherwise the fence orders other
    // threads' earlier reads before this thread's writes.
    if (node->use_count() > 1)
        *node = std::make_shared<KTPlistDictionary>(**node);
    else
        lastOwnerMayWrite();
    return node->get();
}

KTPlistArray* KTPlistValue::asArray()
{
    ArrayNode* node = std::get_if<ArrayNode>(&storage_);
    if (!node)
        return nullptr;
    if (node->use_count() > 1)
        *node = std::make_shared<KTPlistArray>(**node);
    else
        lastOwnerMayWrite();
    return node->get();
}

// Only node pointers are compared; scalars and values of different kinds answer false.
bool KTPlistValue::sharesNodeWith(const KTPlistValue& other) const
{
    if (const DictionaryNode* mine = std::get_if<DictionaryNode>(&storage_))
        if (const DictionaryNode* theirs = std::get_if<DictionaryNode>(&other.storage_))
            return *mine == *theirs;
    if (const ArrayNode* mine = std::get_if<ArrayNode>(&storage_))
        if (const ArrayNode* theirs = std::get_if<ArrayNode>(&other.storage_))
            return *mine == *theirs;
    return false;
}

bool KTPlistValue::operator==(const KTPlistValue& other) const
{
    // Different kinds are never equal, so integer 1 and real 1.0 differ. Dictionaries compare
    // whatever their order, arrays element by element through this operator, and scalars through
    // the variant, where reals use ==: NaN differs from itself and 0 equals -0.
    if (storage_.index() != other.storage_.index())
        return false;
    if (sharesNodeWith(other))
        return true;
    if (const KTPlistDictionary* mine = asDictionary())
        return *mine == *other.asDictionary();
    if (const KTPlistArray* mine = asArray())
        return *mine == *other.asArray();
    return storage_ == other.storage_;
}

bool KTPlistValue::identicalTo(const KTPlistValue& other) const
{
    if (storage_.index() != other.storage_.index())
        return false;
    if (sharesNodeWith(other))
        return true;
    if (const KTPlistDictionary* mine = asDictionary())
        return mine->identicalTo(*other.asDictionary());
    if (const KTPlistArray* mine = asArray()) {
        const KTPlistArray& theirs = *other.asArray();
        if (mine->size() != theirs.size())
            return false;
        for (std::size_t i = 0; i < mine->size(); ++i)
            if (!(*mine)[i].identicalTo(theirs[i]))
                return false;
        return true;
    }
    // Reals are stricter than in ==: NaN equals NaN, while 0.0 and -0.0 differ by their sign bits.
    if (const double* mine = asReal()) {
        const double theirs = *other.asReal();
        if (std::isnan(*mine) || std::isnan(theirs))
            return std::isnan(*mine) && std::isnan(theirs);
        return *mine == theirs && std::signbit(*mine) == std::signbit(theirs);
    }
    return storage_ == other.storage_;
}

bool KTPlistValue::isNumber() const
{
    Kind k = kind();
    return k == Kind::Integer || k == Kind::Real || k == Kind::Boolean;
}

bool KTPlistValue::numberAsDouble(double& out) const
{
    if (auto i = asInteger()) {
        // Integers larger in size than 2^53 round to the nearest double.
        out = static_cast<double>(*i);
        return true;
    }
    if (auto r = asReal()) {
        out = *r;
        return true;
    }
    if (auto b = asBoolean()) {
        out = *b ? 1.0 : 0.0;
        return true;
    }
    return false;
}

bool KTPlistValue::numberAsInteger(std::int64_t& out) const
{
    if (auto i = asInteger()) {
        out = *i;
        return true;
    }
    if (auto r = asReal()) {
        double v = std::trunc(*r);
        // lo is exactly -2^63, while hi rounds up to 2^63, which no int64 holds; so v >= hi
        // catches every real above the range and each v between the bounds converts exactly.
        // Example: -2.7 truncates to -2, 1e19 saturates at the maximum, infinities saturate too.
        constexpr double lo = static_cast<double>(std::numeric_limits<std::int64_t>::min());
        constexpr double hi = static_cast<double>(std::numeric_limits<std::int64_t>::max());
        if (std::isnan(v))
            out = 0;
        else if (v <= lo)
            out = std::numeric_limits<std::int64_t>::min();
        else if (v >= hi)
            out = std::numeric_limits<std::int64_t>::max();
        else
            out = static_cast<std::int64_t>(v);
        return true;
    }
    if (auto b = asBoolean()) {
        out = *b ? 1 : 0;
        return true;
    }
    return false;
}
