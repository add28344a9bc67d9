// The initialisation contract: components that finish setting themselves up over one or more
// frames, and the helper that initialises a list of them one after another.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace fs {

// IInitializable<> is ready-flag + Init(); IInitializable<T> takes a parameter record.
template <class T = void>
class IInitializable {
 public:
  virtual ~IInitializable() = default;
  virtual bool Initialized() const = 0;
  virtual void Init(T parameter) = 0;
};

template <>
class IInitializable<void> {
 public:
  virtual ~IInitializable() = default;
  virtual bool Initialized() const = 0;
  // Starts the set-up; it may finish at once or over later frames.
  virtual void Init() = 0;
};

template <class T>
class IInit {
 public:
  virtual ~IInit() = default;
  virtual void Init(T parameter) = 0;
};

// The list entries as initialisables; an entry that is not one is a configuration error.
std::vector<IInitializable<>*> AsInitializables(const std::vector<Ref<Component>>& entries);

// Calls Init() on each entry in order and waits frame by frame until it reports Initialized. An entry
// that is ready as soon as Init() returns costs no frame; one that never gets ready waits for ever.
Routine InitializeInOrder(const std::vector<Ref<Component>>& entries);

}  // namespace fs
