"use strict";
// A module that takes a photo (a drawn picture), hands it over with onMedia
// and finishes. Input: "mediaType" (default "facePhoto") and, for a
// document, "metadata" ({side, type, issuingCountry}).
window.sandbox.modules.photo = function (input, context) {
  const canvas = document.createElement("canvas");
  canvas.width = 64;
  canvas.height = 48;
  const drawing = canvas.getContext("2d");
  drawing.fillStyle = "#2a6";
  drawing.fillRect(0, 0, canvas.width, canvas.height);
  canvas.toBlob(function (blob) {
    if (!blob) {
      context.captureModuleError({ type: "exception", message: "No photo" });
      return;
    }
    blob.arrayBuffer().then(function (buffer) {
      const media = { type: input.mediaType || "facePhoto", fileType: "png", bytes: new Uint8Array(buffer) };
      if (input.metadata) media.metadata = input.metadata;
      context.customCallback.media(media);
      context.captureModuleFinish({ photo: { fileType: "png", size: buffer.byteLength } }, { complete: true });
    });
  }, "image/png");
};
