// Placeholder translation unit for a kit library that has no sources yet.
