// Sources of Core are added per subsystem folder.
namespace core {}
