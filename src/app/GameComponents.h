// Every component type scene data may name, registered under its class name.
#pragma once

class ComponentRegistry;

void RegisterGameComponents(ComponentRegistry& registry);
