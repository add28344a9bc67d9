// Scenario commands about the look of objects: placing a template under a name, switching objects
// on and off, colours, textures and sprites, the state-change notice that commits a look, and
// preference values written as a damaged save would leave them (docs/scenarios.md).
#pragma once

#include "app/scenario/ScenarioRunner.h"

namespace fs::scenario {

using Game = ScenarioRunner::Game;

void SpawnTemplate(Game& game, const ScriptLine& line);        // spawn TEMPLATE NAME
void SetActive(Game& game, const ScriptLine& line);            // set active PATH true|false
void SetColor(Game& game, const ScriptLine& line);             // set color PATH PROPERTY JSON
void SetTexture(Game& game, const ScriptLine& line);           // set texture PATH PROPERTY NAME
void SetSprite(Game& game, const ScriptLine& line);            // set sprite PATH NAME
void SetPref(Game& game, const ScriptLine& line);              // set pref KEY JSON
void NotifyStateChanged(Game& game, const ScriptLine& line);   // notify state changed [PATH...]
void PrintMaterial(Game& game, const ScriptLine& line);        // print material PATH
void ExpectMaterial(Game& game, const ScriptLine& line);       // expect material PATH NAME
void ExpectColor(Game& game, const ScriptLine& line);          // expect color PATH PROPERTY JSON
void ExpectTexture(Game& game, const ScriptLine& line);        // expect texture PATH PROPERTY NAME|null
void ExpectSprite(Game& game, const ScriptLine& line);         // expect sprite PATH NAME|null

}  // namespace fs::scenario
