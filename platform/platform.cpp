// Facilities of the platform layer beyond coding are added per folder.
namespace platform {}
