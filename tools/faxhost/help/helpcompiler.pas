{ Compiles a help project (.hhp) into a help file (.chm) with the Free Pascal
  CHM library, as chmcmd does, except for the context map: chmcmd 3.2.2 names
  each mapped topic by its path on the build machine, which no help viewer
  finds in the help file; here a topic is named by its path inside the file.

  The writer stamps the file with the time of day; the stamps become 0, so that
  the same sources always give the same file.

  Usage: helpcompiler <project.hhp> <output.chm> }
program helpcompiler;

{$mode objfpc}{$H+}

uses
  Classes, SysUtils, chmfilewriter, chmwriter;

type
  TCompilation = class
    Project: TChmProject;
    Contents: TMemoryStream;  // the contents file; the writer reads it at its end
    function ReadFile(const DataName: String; out PathInChm: String; out FileName: String;
      var Stream: TStream): Boolean;
    procedure AddContents(Sender: TObject);
  end;

function TCompilation.ReadFile(const DataName: String; out PathInChm: String; out FileName: String;
  var Stream: TStream): Boolean;
begin
  TMemoryStream(Stream).LoadFromFile(Project.ProjectDir + DataName);
  FileName := ExtractFileName(DataName);
  PathInChm := '/' + ExtractFilePath(DataName);
  Result := False;  // true would stop the compilation
end;

procedure TCompilation.AddContents(Sender: TObject);
begin
  if Project.TableOfContentsFileName = '' then
    Exit;
  Contents := TMemoryStream.Create;
  Contents.LoadFromFile(Project.ProjectDir + Project.TableOfContentsFileName);
  TChmWriter(Sender).AppendTOC(Contents);
end;

{ The writer stamps the time of day twice: in the file header (offset $10) and
  as the #SYSTEM entry 10, right behind the entry list's version 3. Both are
  cleared; the compilation fails when the entry is not found exactly once. }
procedure ClearTimeStamps(const FileName: String);
const
  SystemStamp: array[0..7] of Byte = (3, 0, 0, 0, 10, 0, 4, 0);
var
  Data: TMemoryStream;
  Bytes: PByte;
  I, Found, At: Int64;
begin
  Data := TMemoryStream.Create;
  Data.LoadFromFile(FileName);
  Bytes := Data.Memory;
  Found := 0;
  At := 0;
  if Data.Size >= $14 then
    FillChar(Bytes[$10], 4, 0);
  for I := 0 to Data.Size - 12 do
    if CompareByte(Bytes[I], SystemStamp, 8) = 0 then
    begin
      Inc(Found);
      At := I + 8;
    end;
  if Found <> 1 then
  begin
    WriteLn(StdErr, 'helpcompiler: the #SYSTEM time stamp was found ', Found, ' times, not once');
    Halt(1);
  end;
  FillChar(Bytes[At], 4, 0);
  Data.SaveToFile(FileName);
  Data.Free;
end;

var
  Compilation: TCompilation;
  Output: TFileStream;
  Writer: TChmWriter;
  Node: TChmContextNode;
  I: Integer;
begin
  if ParamCount <> 2 then
  begin
    WriteLn(StdErr, 'usage: helpcompiler <project.hhp> <output.chm>');
    Halt(2);
  end;
  Compilation := TCompilation.Create;
  Compilation.Project := TChmProject.Create;
  Compilation.Project.LoadFromhhp(ParamStr(1), False);
  for I := 0 to Compilation.Project.Files.Count - 1 do
    if not FileExists(Compilation.Project.ProjectDir + Compilation.Project.Files[I]) then
    begin
      WriteLn(StdErr, 'helpcompiler: missing ', Compilation.Project.Files[I]);
      Halt(1);
    end;

  Output := TFileStream.Create(ParamStr(2), fmCreate);
  Writer := TChmWriter.Create(Output, False);
  Writer.OnGetFileData := @Compilation.ReadFile;
  Writer.OnLastFile := @Compilation.AddContents;
  Writer.FilesToCompress.AddStrings(Compilation.Project.Files);
  Writer.Title := Compilation.Project.Title;
  Writer.DefaultPage := Compilation.Project.DefaultPage;
  Writer.TocName := Compilation.Project.TableOfContentsFileName;
  Writer.LocaleID := Compilation.Project.LocaleID;
  Writer.FullTextSearch := False;
  Writer.HasBinaryTOC := False;
  Writer.HasBinaryIndex := False;
  for I := 0 to Compilation.Project.Files.Count - 1 do
  begin
    Node := TChmContextNode(Compilation.Project.Files.Objects[I]);
    if Assigned(Node) and (Node.ContextNumber <> 0) then
      Writer.AddContext(Node.ContextNumber, '/' + Compilation.Project.Files[I]);
  end;
  Writer.Execute;
  Writer.Free;
  Output.Free;
  ClearTimeStamps(ParamStr(2));
  Compilation.Contents.Free;
  Compilation.Project.Free;
  Compilation.Free;
end.
