// GunModels: where a catalogue gun's scene object comes from. Every scene that shows a catalogue gun
// (the gun scene, the slot previews, the selection carousel) takes its template from here, so a gun
// without a model of its own is shown the same way everywhere: as the receiver rig.
#pragma once

#include <string>

namespace fs {

class SceneObject;

class GunModels {
 public:
  // Used for a catalogue gun without a template of its own.
  static constexpr const char* FALLBACK_GUN_TEMPLATE = "Rig/Receiver";

  // The template to build from: the configured name, the rig when it is empty; nullptr (logged as
  // an error) when the resources hold no such template.
  static const SceneObject* Template(const std::string& configuredName);

  // Puts back the look stored under the model's name (every saver in it initialises; a gun that
  // lists its saver among its own dependencies finds it done). Call it once the model has its name.
  static void RestoreLook(SceneObject& model);

  // A model that only shows a saved look (a slot preview, a carousel gun): its savers read the look
  // stored under its name but never write, and touch and start-up set-up are off until its owner
  // initialises it.
  static void MakeDisplayOnly(SceneObject& model);
};

}  // namespace fs
