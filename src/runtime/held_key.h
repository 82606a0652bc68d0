#pragma once
// A key held down for a scope: KeyDown when made, KeyUp when the scope ends, also when the
// routine leaves early or its thread is force-ended in between. No routine leaves a key held
// by accident:
//
//   s.Pause();
//   {
//     const HeldKey ctrl(s, Key::Ctrl);
//     s.WaitBetween(100ms, 200ms);
//     s.Press(Key::W);
//     s.WaitBetween(100ms, 200ms);
//   }  // Ctrl released here
//
// A key meant to stay down after its routine ends is pressed with Slot::Down instead.

#include "runtime/key.h"
#include "runtime/slot.h"

namespace orvo::runtime {

class HeldKey {
 public:
  HeldKey(const Slot& s, Key key);
  ~HeldKey();
  HeldKey(const HeldKey&) = delete;
  HeldKey& operator=(const HeldKey&) = delete;

 private:
  Slot slot_;
  Key key_;
};

}  // namespace orvo::runtime
