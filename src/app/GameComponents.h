// Every component type scene data may name, registered under its class name, and every kind of
// asset it may name by path.
#pragma once

class Assets;
class ComponentRegistry;

void RegisterGameComponents(ComponentRegistry& registry);
void RegisterGameAssets(Assets& assets);
