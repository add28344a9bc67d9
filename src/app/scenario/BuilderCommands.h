// Scenario commands about the part builders of a gun: preview, commit and revert an item by its id,
// unlock it as the player would (the purchase question follows), and what a builder shows
// (docs/scenarios.md).
#pragma once

#include "app/scenario/ScenarioRunner.h"

namespace fs::scenario {

using Game = ScenarioRunner::Game;

void PreviewItem(Game& game, const ScriptLine& line);     // preview PATH ITEM
void CommitItem(Game& game, const ScriptLine& line);      // commit PATH
void RevertPreview(Game& game, const ScriptLine& line);   // revert PATH
void UnlockItem(Game& game, const ScriptLine& line);      // unlock PATH ITEM
void PrintBuilder(Game& game, const ScriptLine& line);    // print builder PATH
void ExpectShown(Game& game, const ScriptLine& line);     // expect shown PATH ITEM|null
void ExpectCommitted(Game& game, const ScriptLine& line); // expect committed PATH ITEM|null
void ExpectLocked(Game& game, const ScriptLine& line);    // expect locked PATH ITEM true|false

}  // namespace fs::scenario
