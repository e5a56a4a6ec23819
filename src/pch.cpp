// Carries the precompiled header target.
