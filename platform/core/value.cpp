/*
 * Implements the value tree and its insertion-ordered dictionary. A dictionary keeps its pairs in
 * entries_, and index_ stays empty until there are more than INDEX_FROM keys, then maps hashes to
 * positions in entries_. Lookups by key go through position(), so any change that moves entries
 * must also renew the index. Reads of a missing key or a wrong type give a fallback or a shared
 * empty object, while the mutable accessors change the value to fit.
 */
#include "platform/core/value.h"

#include <cstddef>
#include <functional>

namespace tavrin {

namespace {

size_t hash_key(std::string_view key) {
  return std::hash<std::string_view>{}(key);
}

// Puts position + 1 in the first free slot from the key's hash on.
void index_at(std::vector<uint32_t>& index, std::string_view key, size_t position) {
  // The table size is a power of two, so the mask wraps a probe: with 64 slots, 63 is followed by
  // 0.
  const size_t mask = index.size() - 1;
  size_t slot = hash_key(key) & mask;
  while (index[slot] != 0) slot = (slot + 1) & mask;
  index[slot] = static_cast<uint32_t>(position + 1);
}

}  // namespace

Dict::Dict(std::initializer_list<Entry> entries) {
  for (const auto& e : entries) set(e.first, e.second);
}

size_t Dict::position(std::string_view key) const {
  if (index_.empty()) {
    for (size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].first == key) return i;
    return entries_.size();
  }
  const size_t mask = index_.size() - 1;
  for (size_t slot = hash_key(key) & mask;; slot = (slot + 1) & mask) {
    const uint32_t at = index_[slot];
    // A free slot ends the search. This holds because single slots are never cleared: erase()
    // rebuilds the whole index.
    if (at == 0) return entries_.size();
    if (entries_[at - 1].first == key) return at - 1;
  }
}

void Dict::index_last() {
  index_at(index_, entries_.back().first, entries_.size() - 1);
}

// Starts at 64 slots and doubles until at least half are free, so a probe always meets a free one:
// 17 keys get 64 slots, 33 keys get 128.
void Dict::rebuild_index() {
  index_.clear();
  if (entries_.size() <= INDEX_FROM) return;
  size_t slots = 64;
  while (slots < entries_.size() * 2) slots *= 2;
  index_.assign(slots, 0);
  for (size_t i = 0; i < entries_.size(); ++i) index_at(index_, entries_[i].first, i);
}

// The key must be absent, as nothing here checks for a duplicate. Growing entries_ can move the
// values, which ends earlier pointers and references to them.
void Dict::append(std::string_view key, Value value) {
  entries_.emplace_back(std::string(key), std::move(value));
  // Without an index its size is 0, so this branch is taken each time and rebuild_index() returns
  // early up to INDEX_FROM keys.
  if (entries_.size() * 2 > index_.size()) {
    rebuild_index();  // also the first time past INDEX_FROM
  } else {
    index_last();
  }
}

const Value* Dict::find(std::string_view key) const {
  const size_t i = position(key);
  return i < entries_.size() ? &entries_[i].second : nullptr;
}

Value* Dict::find(std::string_view key) {
  const size_t i = position(key);
  return i < entries_.size() ? &entries_[i].second : nullptr;
}

const Value& Dict::get(std::string_view key) const {
  const Value* v = find(key);
  return v ? *v : Value::null_value();
}

void Dict::set(std::string_view key, Value value) {
  if (Value* v = find(key)) {
    *v = std::move(value);
    return;
  }
  append(key, std::move(value));
}

Value& Dict::operator[](std::string_view key) {
  if (Value* v = find(key)) return *v;
  append(key, Value());
  return entries_.back().second;
}

bool Dict::erase(std::string_view key) {
  const size_t i = position(key);
  if (i == entries_.size()) return false;
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
  // Back at INDEX_FROM keys, this drops the index and lookups scan again.
  if (!index_.empty()) rebuild_index();  // later positions moved down
  return true;
}

std::vector<std::string> Dict::keys() const {
  std::vector<std::string> out;
  out.reserve(entries_.size());
  for (const auto& e : entries_) out.push_back(e.first);
  return out;
}

int Dict::index_of(std::string_view key) const {
  const size_t i = position(key);
  return i < entries_.size() ? static_cast<int>(i) : -1;
}

bool Dict::operator==(const Dict& other) const {
  // Order counts: the same pairs inserted in another order compare unequal.
  return entries_ == other.entries_;
}

const Value& Value::null_value() {
  // Static, so the references handed out for absent keys stay valid.
  static const Value null;
  return null;
}

bool Value::as_bool(bool fallback) const {
  if (const bool* b = std::get_if<bool>(&v_)) return *b;
  return fallback;
}

int64_t Value::as_int(int64_t fallback) const {
  if (const int64_t* i = std::get_if<int64_t>(&v_)) return *i;
  // 2.9 gives 2 and -2.9 gives -2; a bool gives the fallback, not 0 or 1.
  if (const double* d = std::get_if<double>(&v_)) return static_cast<int64_t>(*d);
  return fallback;
}

double Value::as_number(double fallback) const {
  if (const int64_t* i = std::get_if<int64_t>(&v_)) return static_cast<double>(*i);
  if (const double* d = std::get_if<double>(&v_)) return *d;
  return fallback;
}

const std::string& Value::as_text() const {
  static const std::string empty;
  if (const std::string* s = std::get_if<std::string>(&v_)) return *s;
  return empty;
}

Vec2 Value::as_vec2(Vec2 fallback) const {
  if (const Vec2* p = std::get_if<Vec2>(&v_)) return *p;
  return fallback;
}

const List& Value::as_list() const {
  static const List empty;
  if (const List* l = std::get_if<List>(&v_)) return *l;
  return empty;
}

const Dict& Value::as_dict() const {
  static const Dict empty;
  if (const Dict* d = std::get_if<Dict>(&v_)) return *d;
  return empty;
}

List& Value::list() {
  // The old content is destroyed here, along with any references into it.
  if (!is_list()) v_ = List{};
  return std::get<List>(v_);
}

Dict& Value::dict() {
  if (!is_dict()) v_ = Dict{};
  return std::get<Dict>(v_);
}

const Value& Value::operator[](std::string_view key) const {
  return as_dict().get(key);
}

Value& Value::operator[](std::string_view key) {
  return dict()[key];
}

const Value* Value::find(std::string_view key) const {
  const Dict* d = std::get_if<Dict>(&v_);
  return d ? d->find(key) : nullptr;
}

const Value& Value::get(std::initializer_list<std::string_view> path) const {
  // An empty path gives this value itself.
  const Value* at = this;
  for (std::string_view key : path) {
    at = at->find(key);
    if (!at) return null_value();
  }
  return *at;
}

const Value& Value::operator[](size_t index) const {
  const List& l = as_list();
  // A dictionary gives null here too, since as_list() is empty for it.
  return index < l.size() ? l[index] : null_value();
}

size_t Value::size() const {
  if (const List* l = std::get_if<List>(&v_)) return l->size();
  if (const Dict* d = std::get_if<Dict>(&v_)) return d->size();
  return 0;
}

}  // namespace tavrin
