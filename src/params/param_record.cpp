#include "params/param_record.h"

#include <type_traits>

// The record is copied and zeroed as a whole (ClearParamRecord, undo of the
// pages' state); keep it a plain aggregate.
static_assert(std::is_trivially_copyable_v<ParamRecord>);
static_assert(std::is_trivially_copyable_v<PowerOutGroup>);
