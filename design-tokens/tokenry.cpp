// Sources of this deliverable are added as its parts are built.
namespace tokenry {}
