#include "platform/core/lifetime.h"

namespace fm {

Lifetime::Lifetime() {
  if (free_slots_.empty()) {
    slot_ = static_cast<uint32_t>(generations_.size());
    generations_.push_back(1);
  } else {
    slot_ = free_slots_.back();
    free_slots_.pop_back();
  }
  generation_ = generations_[slot_];
}

Lifetime::~Lifetime() {
  ++generations_[slot_];
  free_slots_.push_back(slot_);
}

}  // namespace fm
