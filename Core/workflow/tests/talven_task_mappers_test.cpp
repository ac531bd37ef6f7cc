// The registry picks a task's mapper by its exact task definition; every
// other definition runs as an identity task named after it.

#include <typeinfo>

#include "Core/workflow/document_task_mapper.h"
#include "Core/workflow/face_motion_task_mapper.h"
#include "Core/workflow/face_photo_task_mapper.h"
#include "Core/workflow/identity_task_mapper.h"
#include "Core/workflow/talven_task_mappers.h"
#include "Core/workflow/tests/task_mapper_test_support.h"
#include "tests/support/row_name.h"

namespace core::task_mapper_testing {
namespace {

// Checks which mapper the registry hands out for a task definition, and what that mapper reports
// about itself. A row couples a definition with the expected mapper class, module and bridge
// version; the one parameterised test asks a fresh registry for the mapper and compares all of
// these. Rows come from two helpers: one for definitions that have a mapper class of their own,
// one for those that fall back to the identity mapper.
struct RegistryRow {
  std::string name;
  std::string taskDefId;
  const std::type_info* mapper;
  portica::Module module;
  WebBridgeVersion webBridgeVersion;
};

class TalvenTaskMappersTest : public ::testing::TestWithParam<RegistryRow> {};

TEST_P(TalvenTaskMappersTest, PicksTheMapperOfTheTaskDefinition) {
  const auto& row = GetParam();
  const auto mapper = TalvenTaskMappers().mapper(task(row.taskDefId));
  // Dereferencing makes typeid report the object's dynamic class, so a mapper derived from the
  // expected one would not pass.
  EXPECT_EQ(typeid(*mapper), *row.mapper);
  EXPECT_EQ(mapper->module(), row.module);
  EXPECT_EQ(mapper->webBridgeVersion(), row.webBridgeVersion);
  EXPECT_EQ(mapper->task().taskDefId, row.taskDefId);
}

// The definition is used twice, as the task's and as the module's name: "nfc_check" must give the
// hosted module "nfc_check".
RegistryRow identity(std::string name, const std::string& taskDefId) {
  return {std::move(name), taskDefId, &typeid(IdentityTaskMapper),
          portica::Module::hosted(taskDefId, ""), WebBridgeVersion::rawJSON};
}

template <class Mapper>
RegistryRow own(std::string name, std::string taskDefId, std::string module) {
  return {std::move(name), std::move(taskDefId), &typeid(Mapper),
          portica::Module::hosted(std::move(module), "1"), WebBridgeVersion::manuallyMapped};
}

// The identity rows are mostly near misses: other case, a trailing space, a cut or extended
// definition. They fail if the lookup ever trims, folds case or matches prefixes.
INSTANTIATE_TEST_SUITE_P(
    Definitions, TalvenTaskMappersTest,
    ::testing::Values(
        own<FacePhotoTaskMapper>("FacePhoto", "upload_face_photo", "facePhoto"),
        own<FaceMotionTaskMapper>("FaceMotion", "upload_face_motion", "faceMotion"),
        own<FaceMotionTaskMapper>("FaceMotionAuth", "upload_face_motion_auth", "faceMotion"),
        own<FaceMotionTaskMapper>("FaceMotionLiveness", "upload_face_motion_liveness",
                                  "faceMotion"),
        own<DocumentTaskMapper>("Document", "upload_document_photo", "document"),
        identity("OtherDefinition", "nfc_check"), identity("OtherCase", "Upload_Face_Photo"),
        identity("TrailingSpace", "upload_face_photo "), identity("Empty", ""),
        identity("Prefix", "upload_face_motion_"), identity("DocumentPrefix", "upload_document")),
    kit::testing::RowName());

}  // namespace
}  // namespace core::task_mapper_testing
