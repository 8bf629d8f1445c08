/*
 * Keeps the editor's grid of tiles in step with an EditorBoard, which holds the actual cell
 * contents. Presses go from a tile to EditorManager; edits go to the board, and Refresh then
 * copies each cell into its tile through Show, so a tile's own fields are a copy that gets
 * overwritten. CreateMasterBlocks makes columns and tiles on demand and hides them, rather than
 * destroying them, when the map shrinks. Cells are addressed by row * 100 + column, so row 3,
 * column 5 is 305.
 */
#include "game/editor/EditorBlockManager.h"

#include <algorithm>

#include "engine/core/World.h"
#include "game/editor/EditorManager.h"
#include "game/stage/SpriteManager.h"

namespace game {
namespace {

constexpr float kCellWidth = 84.0f;
constexpr float kCellHeight = 42.0f;
const engine::Color kEmptyCell = engine::Color::Hex(0x2b3a7a, 0.35f);

}  // namespace

TilePicture PictureOfCode(int code) {
  TilePicture out;
  BlockData d = DecodeTileCode(code);
  SpriteManager* sprites = SpriteManager::GetInstance();
  if (!sprites || d.Objects_ID == EID::NONE) return out;
  const int color = static_cast<int>(d.Objects_Color);
  // A boss is looked up with hit points 1, whatever its code says; for other kinds the hit points
  // take part in the choice of picture.
  const std::string* picture = sprites->GetSpriteOrNull(d.Objects_ID, d.Objects_ID == EID::BOSS ? 1 : d.Objects_HP, color);
  if (!picture) return out;
  out.picture = *picture;
  // The board is made just to read its size table, which AreaOf answers without looking at the
  // cells. A 3 by 2 obstacle gets a picture of 252 by 84.
  EditorBoard sizes;
  auto [wide, tall] = sizes.AreaOf(d.Objects_ID);
  out.size = {kCellWidth * static_cast<float>(wide), kCellHeight * static_cast<float>(tall)};
  return out;
}

void EditorBlockTile::Show(const EditorCell& cell) {
  myStatus = cell.code;
  myData = DecodeTileCode(cell.code);
  // The code has one digit for hit points, so a boss keeps its real count in the cell's bossHp.
  if (myData.Objects_ID == EID::BOSS) myData.BossHP = cell.bossHp;
  if (!image) return;
  engine::Object& o = image->GetObject();
  if (cell.code == 0) {
    // An empty cell: a faint slot of the grid.
    image->SetPicture("");
    image->SetColor(kEmptyCell);
    // The slot is 2 smaller than the cell and shifted by 1, which leaves a thin gap all round. The
    // path for filled cells has to set the position back to 0, because the same image object is
    // reused.
    o.SetSize({kCellWidth - 2, kCellHeight - 2});
    o.SetLocalPosition(engine::Vec2{1, -1});
    return;
  }
  TilePicture picture = PictureOfCode(cell.code);
  o.SetLocalPosition(engine::Vec2{0, 0});
  o.SetSize(picture.size);
  image->SetPicture(picture.picture);
  // Covered and track cells have no picture and show nothing.
  image->SetColor(picture.picture.empty() ? engine::Color{1, 1, 1, 0} : engine::Color::White());
}

void EditorBlockTile::OnPointerDown(const engine::PointerEventData&) {
  if (EditorManager* manager = EditorManager::GetInstance()) manager->PressCell(row_ * 100 + column_);
}

void EditorBlockTile::OnPointerUp(const engine::PointerEventData&) {
  if (EditorManager* manager = EditorManager::GetInstance()) manager->EndPress();
}

namespace {

// Writes through the board that shows a tile, then shows the change.
template <typename F>
void Edit(F f) {
  if (EditorBlockManager* blocks = EditorBlockManager::GetInstance()) {
    f(blocks->Board());
    blocks->Refresh();
  }
}

}  // namespace

EditorBlockTile* EditorBlockTile::MasterTile() const {
  EditorBlockManager* blocks = EditorBlockManager::GetInstance();
  if (!blocks) return const_cast<EditorBlockTile*>(this);
  EditorBlockTile* master = blocks->GetEditorBlockTile(blocks->Board().MasterOf(PositionCode()));
  return master ? master : const_cast<EditorBlockTile*>(this);
}

void EditorBlockTile::SetStatus(int BlockInfo, int MoveProperty) {
  const int xy = PositionCode();
  Edit([&](EditorBoard& board) { board.SetStatus(xy, BlockInfo, MoveProperty); });
}

void EditorBlockTile::StatusClear() {
  const int xy = PositionCode();
  Edit([&](EditorBoard& board) { board.StatusClear(xy); });
}

void EditorBlockTile::SetBossHP(int num) {
  const int xy = PositionCode();
  Edit([&](EditorBoard& board) { board.SetBossHp(xy, num); });
}

int EditorBlockTile::GetMoveBlockProperty() const {
  EditorBlockManager* blocks = EditorBlockManager::GetInstance();
  // The move code of a track sits in its first cell, so a caller holding another cell of it has to
  // go through MasterTile. A hidden cell gives 0.
  const EditorCell* cell = blocks ? blocks->Board().Cell(PositionCode()) : nullptr;
  return cell ? cell->moveStatus : 0;
}

void EditorBlockTile::SetMoveBlockProperty(int num) {
  const int xy = PositionCode();
  Edit([&](EditorBoard& board) { board.SetMoveStatus(xy, num); });
}

std::vector<ObjectsData> EditorBlockCreater::GetObjectsData(int MapSize_y) const {
  std::vector<ObjectsData> out;
  EditorBlockManager* blocks = EditorBlockManager::GetInstance();
  if (!blocks) return out;
  // The board lists its objects column by column and downwards, so filtering by column keeps them
  // in row order. The column number comes from the first tile, and a column without tiles yields
  // nothing.
  for (const ObjectsData& object : blocks->GetMapObjectsData()) {
    const int row = object.Objects_XY / 100;
    if (!editorBlockTiles.empty() && editorBlockTiles.front() &&
        object.Objects_XY % 100 == editorBlockTiles.front()->Column() && row < MapSize_y)
      out.push_back(object);
  }
  return out;
}

void EditorBlockCreater::Clear() {
  for (const auto& ref : editorBlockTiles)
    if (EditorBlockTile* tile = ref.get()) tile->StatusClear();
}

EditorBlockTile* EditorBlockCreater::GetEditorBlockTile(int row) const {
  if (row < 0 || row >= static_cast<int>(editorBlockTiles.size())) return nullptr;
  return editorBlockTiles[static_cast<size_t>(row)].get();
}

engine::Object* EditorBlockManager::BoardObject() const {
  if (engine::Object* board = boardObject_.get()) return board;
  return &GetObject();
}

void EditorBlockManager::CreateMasterBlocks(int mapSize) {
  // The board replaces an unknown size by a valid one, so the size is read back from it instead of
  // using mapSize.
  board_.SetMapSize(mapSize);
  MapScale = GetMapScale(board_.MapSize());
  auto [columns, rows] = GetMapSize(board_.MapSize());
  MapSize = {static_cast<float>(columns), static_cast<float>(rows)};
  engine::Object* board = BoardObject();
  // Running to the larger of both counts also visits surplus columns left from a bigger map, so
  // they get hidden. Rows work the same way, and just the missing ones are added. Going from 9 to
  // 13 columns creates columns 9 to 12.
  for (int i = 0; i < std::max(columns, static_cast<int>(blockCreaters.size())); ++i) {
    if (i >= static_cast<int>(blockCreaters.size())) {
      engine::Object* column = GetWorld().CreateObject("Column" + std::to_string(i), board);
      column->SetPivot({0, 1});
      column->SetSize({kCellWidth, kCellHeight * EditorBoard::kMaxRows});
      column->SetLocalPosition(engine::Vec2{kCellWidth * static_cast<float>(i), 0});
      blockCreaters.emplace_back(column->AddComponent<EditorBlockCreater>());
    }
    EditorBlockCreater* creater = blockCreaters[static_cast<size_t>(i)].get();
    if (!creater) continue;
    creater->GetObject().SetActive(i < columns);
    // Width is scaled on the board and height on the columns. In the board's own space x is
    // therefore unscaled and y already scaled, which is why the board's height, CellAt and
    // CellCorner multiply kCellHeight by MapScale but leave kCellWidth alone.
    creater->GetObject().SetLocalScale({1, MapScale, 1});
    for (int row = static_cast<int>(creater->editorBlockTiles.size()); row < rows; ++row) {
      engine::Object* cell = GetWorld().CreateObject("Tile" + std::to_string(row), &creater->GetObject());
      cell->SetPivot({0, 1});
      cell->SetSize({kCellWidth, kCellHeight});
      cell->SetLocalPosition(engine::Vec2{0, -kCellHeight * static_cast<float>(row)});
      auto* tile = cell->AddComponent<EditorBlockTile>();
      tile->Place(i, row);
      // The picture sits on a child so that a big picture can outgrow its cell.
      engine::Object* picture = GetWorld().CreateObject("Picture", cell);
      picture->SetPivot({0, 1});
      tile->image = picture->AddComponent<engine::Image>();
      tile->image->SetRaycastTarget(false);
      // The cell itself is what the pointer hits.
      auto* hit = cell->AddComponent<engine::Image>();
      hit->SetColor(engine::Color{1, 1, 1, 0});
      creater->editorBlockTiles.emplace_back(tile);
    }
    for (size_t row = 0; row < creater->editorBlockTiles.size(); ++row)
      if (EditorBlockTile* tile = creater->editorBlockTiles[row].get())
        tile->GetObject().SetActive(static_cast<int>(row) < rows);
  }
  board->SetLocalScale({MapScale, 1, 1});
  board->SetSize({kCellWidth * static_cast<float>(columns), kCellHeight * static_cast<float>(rows) * MapScale});
  Refresh();
}

void EditorBlockManager::CreateBlock(int XYPosition, int BlockStatus, int MoveProperty) {
  board_.SetStatus(XYPosition, BlockStatus, MoveProperty);
  Refresh();
}

EditorBlockTile* EditorBlockManager::GetEditorBlockTile(int XYPosition) const {
  if (XYPosition < 0) return nullptr;
  int column = XYPosition % 100, row = XYPosition / 100;
  if (column >= static_cast<int>(blockCreaters.size())) return nullptr;
  EditorBlockCreater* creater = blockCreaters[static_cast<size_t>(column)].get();
  return creater ? creater->GetEditorBlockTile(row) : nullptr;
}

void EditorBlockManager::Clear() {
  board_.Clear();
  Refresh();
}

void EditorBlockManager::SetBoard(const EditorBoard& board) {
  board_ = board;
  CreateMasterBlocks(board_.MapSize());
}

void EditorBlockManager::Refresh() {
  for (const auto& ref : blockCreaters) {
    EditorBlockCreater* creater = ref.get();
    if (!creater) continue;
    for (const auto& t : creater->editorBlockTiles) {
      EditorBlockTile* tile = t.get();
      if (!tile) continue;
      int xy = tile->GetPosition() * 100 + tile->Column();
      const EditorCell* cell = board_.Cell(xy);
      // Cell gives null outside the shown map, so hidden tiles are set to empty although the board
      // may still hold something there.
      tile->Show(cell ? *cell : EditorCell{});
    }
  }
}

int EditorBlockManager::CellAt(engine::Vec2 worldPoint) const {
  engine::Object* board = BoardObject();
  engine::Vec2 local = board->WorldToLocal(worldPoint);
  // Rows run towards negative y. Points left of or above the board are refused before the casts,
  // which cut towards zero and would turn x = -10 into column 0. With MapScale 0.5, the local
  // point (200, -90) gives column 2 and row 90 / 21 = 4, so 402.
  if (local.x < 0 || local.y > 0) return -1;
  int column = static_cast<int>(local.x / kCellWidth);
  int row = static_cast<int>(-local.y / (kCellHeight * MapScale));
  if (column >= board_.Columns() || row >= board_.Rows()) return -1;
  return row * 100 + column;
}

engine::Vec2 EditorBlockManager::CellCorner(int xy) const {
  int column = xy % 100, row = xy / 100;
  return {kCellWidth * static_cast<float>(column), -kCellHeight * MapScale * static_cast<float>(row)};
}

}  // namespace game
