/*
 * Registers the processor activities by running their initializers one after another behind a
 * run-once flag. An initializer such as printCheckActivityInitialize passes its activity class to
 * RegisterProcessorActivity; this function does no registering itself. Nothing is returned, so a
 * caller cannot tell a first call from a repeated one.
 */
#include "Activities/ProcessorActionLib.h"

#include "Activities/ActivityInitializers.h"

void ProcessorActionLibInitialize()
{
  // Start-up calls this once; a repeated call must not register the kinds again.
  static bool registered = false;
  if (registered)
    return;
  // The flag goes up before the first initializer runs, so a call that came back here from within
  // one of them would also return at once instead of starting the list a second time.
  registered = true;

  // The kinds register in this fixed order; keep it when adding one.
  PSOutputActivityInitialize();
  importRegmarksActivityInitialize();
  generateRegmarksActivityInitialize();
  inkCoverageActivityInitialize();
  cip3ActivityInitialize();
  applyPictureActivityInitialize();
  differenceActivityInitialize();
  vectorizeTextActivityInitialize();
  // These functions come from ActivityInitializers.h, and some end in Initialise, others in
  // Initialize; a new call has to copy the declared spelling exactly or it will not build.
  modifyScreenActivityInitialise();
  printCheckActivityInitialize();
  makeThumbnailActivityInitialize();
  pictureListActivityInitialize();
  StrokeActivityInitialize();
  SpreadActivityInitialize();
  MoveRulerActivityInitialize();
  transformActivityInitialize();
  trimAndBleedActivityInitialize();
  nestedSRActivityInitialize();
  FullSRActivityInitialize();
  optimizeActivityInitialize();
  illustratorOutputActivityInitialize();
  separateActivityInitialize();
  tabularSRActivityInitialize();
  flattenActivityInitialize();
  reorderSeparationsActivityInitialize();
  exportPictureListActivityInitialise();
  createFileActivityInitialise();
  closeFileActivityInitialise();
  gravureJobTicketActivityInitialize();
  gravureTiffActivityInitialize();
  gridwarpActivityInitialise();
  DeleteActivityInitialize();
  modifySeparationsActivityInitialize();
  stationNumbersActivityInitialize();
  layerVersioningActivityInitialize();
  inkCheckActivityInitialize();
  strokeWidthActivityInitialize();
  gridSRActivityInitialize();
  VelLinkActivityInitialize();
  UpdateVelLinkActivityInitialize();
  dravexActivityInitialize();
  cylindrixActivityInitialize();
  certifyActivityInitialize();
  PDFOutputActivityInitialize();
  trappingActivityInitialize();
  SnaremasterActivityInitialize();
  OpenFileActivityInitialize();
  saveFileActivityInitialise();
  insertFileActivityInitialise();
  CreateLayerActivityInitialize();
  ModifyLayersActivityInitialize();
  ModifyPaintActivityInitialize();
  ReorderLayersActivityInitialize();
  VectorizeActivityInitialize();
  SelectorActivityInitialize();
  FitToPaperActivityInitialize();
  PSImportActivityInitialize();
  borderActivitiesInitialize();
  TiffOPIActivityInitialize();
  JoinActivityInitialize();
  ClipActivityInitialize();
  ClipBoardActivityInitialize();
  UniteActivityInitialize();
  MakeCompoundActivityInitialize();
  ThinPartsActivityInitialize();
  RichBlackActivityInitialize();
  WhiteUnderprintActivityInitialize();
  ComparePDFActivityInitialize();
  StaggeredCutActivityInitialize();
}
