/*
 * Builds the classic page from a fixed table of lines and writes it as one file. WriteClassicPage
 * takes the base name out of the prefix, has it encoded for the page, and joins the lines that
 * ClassicPageLines fills in. The page's script keeps the board in Sikaku, indexes 1 to 16 in
 * reading order, with 0 for the blank; DispImage turns each value into an image address, so the
 * page needs tiles 0 to 16 beside it. Mazeru mixes by legal moves alone, which keeps the board
 * solvable, and Change swaps a tile with an adjoining blank.
 */
#include "export/ClassicPage.h"

#include "export/PageName.h"
#include "platform/sysutils/PathPieces.h"

namespace {

// One line of the page: `before`, then the base name where `named`, then `after`.
struct PageLine {
  // Raw strings, so the page's quotes stand unescaped; the whole line where `named` is false, else
  // the part up to the name.
  const char* before;
  // Read only where `named` is true; text put here in a row with `named` false would not reach the
  // page.
  const char* after;
  // True for the script's ImgName line and the sixteen image lines. The name has to be the same in
  // all of them, since the script replaces the addresses the images start with by ones built from
  // ImgName.
  bool named;
};

// The page's 133 lines, written in UTF-8 here and in code page 932 on disk.
constexpr PageLine kPageLines[] = {
    {R"~(<HTML>)~", "", false},
    {R"~(<HEAD><META http-equiv="Content-Type" content="text/html; charset=Shift_JIS"><TITLE>Puzzle Puzzle Puzzle</TITLE></HEAD>)~", "", false},
    {R"~(<SCRIPT LANGUAGE="JavaScript">)~", "", false},
    {R"~(<!--)~", "", false},
    {R"~(Sikaku = new Array(16);)~", "", false},
    {R"~(for ( i=1 ; i<17 ; i++) {)~", "", false},
    {R"~(  Sikaku[i]=i;)~", "", false},
    {R"~(})~", "", false},
    {R"~(ImgName = ")~", R"~(";)~", true},
    {R"~(IsPlay = false;)~", "", false},
    {R"~(function DispImage(){)~", "", false},
    {R"~(  for (j=1; j<17; j++) {)~", "", false},
    {R"~(    eval("document.Jpg"+j+".src='"+ImgName+Sikaku[j]+".jpg '");)~", "", false},
    {R"~(  })~", "", false},
    {R"~(})~", "", false},
    {R"~(function Swap(a,b){)~", "", false},
    {R"~(  tmp=Sikaku[a];)~", "", false},
    {R"~(  Sikaku[a]=Sikaku[b];)~", "", false},
    {R"~(  Sikaku[b]=tmp;)~", "", false},
    {R"~(})~", "", false},
    {R"~(function Change(n) {)~", "", false},
    {R"~(  if (n>4) {)~", "", false},
    {R"~(    if (Sikaku[n-4]==0) {)~", "", false},
    {R"~(      Swap(n,n-4);)~", "", false},
    {R"~(    })~", "", false},
    {R"~(  })~", "", false},
    {R"~(  if (n % 4 != 1) {)~", "", false},
    {R"~(    if (Sikaku[n-1]==0) {)~", "", false},
    {R"~(      Swap(n,n-1);)~", "", false},
    {R"~(    })~", "", false},
    {R"~(  })~", "", false},
    {R"~(  if (n % 4 != 0) {)~", "", false},
    {R"~(    if (Sikaku[n+1]==0) {)~", "", false},
    {R"~(      Swap(n,n+1);)~", "", false},
    {R"~(    })~", "", false},
    {R"~(  })~", "", false},
    {R"~(  if (n<13) {)~", "", false},
    {R"~(    if (Sikaku[n+4]==0) {)~", "", false},
    {R"~(      Swap(n,n+4);)~", "", false},
    {R"~(    })~", "", false},
    {R"~(  })~", "", false},
    {R"~(  DispImage();)~", "", false},
    {R"~(})~", "", false},
    {R"~(function Mazeru(){)~", "", false},
    {R"~(  block = 16;)~", "", false},
    {R"~(  for (k=0;k<100;k++) {)~", "", false},
    {R"~(    rand = Math.ceil(Math.random() * 4);)~", "", false},
    {R"~(    if ((rand == 1)&&(block > 4)) {)~", "", false},
    {R"~(      Swap(block,block-4);)~", "", false},
    {R"~(      block = block - 4;)~", "", false},
    {R"~(    })~", "", false},
    {R"~(    if ((rand == 2)&&(block % 4 != 1)) {)~", "", false},
    {R"~(      Swap(block,block-1);)~", "", false},
    {R"~(      block = block -1;)~", "", false},
    {R"~(    })~", "", false},
    {R"~(    if((rand == 3)&&(block % 4 != 0)){)~", "", false},
    {R"~(      Swap(block,block+1);)~", "", false},
    {R"~(      block = block +1;)~", "", false},
    {R"~(    })~", "", false},
    {R"~(    if((rand == 4)&&(block < 13)){)~", "", false},
    {R"~(      Swap(block,block+4);)~", "", false},
    {R"~(      block = block + 4;)~", "", false},
    {R"~(    })~", "", false},
    {R"~(  })~", "", false},
    {R"~(})~", "", false},
    {R"~(function IsCheck(){)~", "", false},
    {R"~(  ChkFlg = true;)~", "", false},
    {R"~(  for ( i=1 ; i<16 ; i++) {)~", "", false},
    {R"~(    if (Sikaku[i] != i) {)~", "", false},
    {R"~(      ChkFlg = false;)~", "", false},
    {R"~(    })~", "", false},
    {R"~(  })~", "", false},
    {R"~( return(ChkFlg);)~", "", false},
    {R"~(})~", "", false},
    {R"~(function SwitchButton(){)~", "", false},
    {R"~(  if (IsPlay) {)~", "", false},
    {R"~(          document.box.swich.value = "はじめる";)~", "", false},
    {R"~(    IsPlay = false;)~", "", false},
    {R"~(    if (IsCheck()) {)~", "", false},
    {R"~(      alert("おめでとう。完成しました。");)~", "", false},
    {R"~(      Sikaku[16]=16;)~", "", false},
    {R"~(      DispImage();)~", "", false},
    {R"~(    })~", "", false},
    {R"~(    else {)~", "", false},
    {R"~(      alert("まだできあがっていません。");)~", "", false},
    {R"~(    })~", "", false},
    {R"~(  })~", "", false},
    {R"~(  else{)~", "", false},
    {R"~(    document.box.swich.value = "やめる";)~", "", false},
    {R"~(    IsPlay = true;)~", "", false},
    {R"~(    for ( i=1 ; i<16 ; i++) {)~", "", false},
    {R"~(      Sikaku[i]=i;)~", "", false},
    {R"~(    })~", "", false},
    {R"~(    Sikaku[16]=0;)~", "", false},
    {R"~(    Mazeru();)~", "", false},
    {R"~(    DispImage();)~", "", false},
    {R"~(  })~", "", false},
    {R"~(})~", "", false},
    {R"~(// -->)~", "", false},
    {R"~(</SCRIPT>)~", "", false},
    {R"~(<BODY TEXT="#000000" bgcolor="#CCFF99" LINK="#0000FF" VLINK="#800080" ALINK="#FF00FF"><DIV ALIGN=CENTER>)~", "", false},
    {R"~(</DIV>)~", "", false},
    {R"~(<p>)~", "", false},
    {R"~(<CENTER>)~", "", false},
    {R"~(<font size="+3" color="red">並びかえてみよう</font><BR>)~", "", false},
    {R"~(<A HREF="JavaScript:Change(1)"><IMG SRC=")~", R"~(1.jpg" NAME="Jpg1" BORDER="0"></A>)~", true},
    {R"~(<A HREF="JavaScript:Change(2)"><IMG SRC=")~", R"~(2.jpg" NAME="Jpg2" BORDER="0"></A>)~", true},
    {R"~(<A HREF="JavaScript:Change(3)"><IMG SRC=")~", R"~(3.jpg" NAME="Jpg3" BORDER="0"></A>)~", true},
    {R"~(<A HREF="JavaScript:Change(4)"><IMG SRC=")~", R"~(4.jpg" NAME="Jpg4" BORDER="0"></A>)~", true},
    {R"~(<BR>)~", "", false},
    {R"~(<A HREF="JavaScript:Change(5)"><IMG SRC=")~", R"~(5.jpg" NAME="Jpg5" BORDER="0"></A>)~", true},
    {R"~(<A HREF="JavaScript:Change(6)"><IMG SRC=")~", R"~(6.jpg" NAME="Jpg6" BORDER="0"></A>)~", true},
    {R"~(<A HREF="JavaScript:Change(7)"><IMG SRC=")~", R"~(7.jpg" NAME="Jpg7" BORDER="0"></A>)~", true},
    {R"~(<A HREF="JavaScript:Change(8)"><IMG SRC=")~", R"~(8.jpg" NAME="Jpg8" BORDER="0"></A>)~", true},
    {R"~(<BR>)~", "", false},
    {R"~(<A HREF="JavaScript:Change(9)"><IMG SRC=")~", R"~(9.jpg" NAME="Jpg9" BORDER="0"></A>)~", true},
    {R"~(<A HREF="JavaScript:Change(10)"><IMG SRC=")~", R"~(10.jpg" NAME="Jpg10" BORDER="0"></A>)~", true},
    {R"~(<A HREF="JavaScript:Change(11)"><IMG SRC=")~", R"~(11.jpg" NAME="Jpg11" BORDER="0"></A>)~", true},
    {R"~(<A HREF="JavaScript:Change(12)"><IMG SRC=")~", R"~(12.jpg" NAME="Jpg12" BORDER="0"></A>)~", true},
    {R"~(<BR>)~", "", false},
    {R"~(<A HREF="JavaScript:Change(13)"><IMG SRC=")~", R"~(13.jpg" NAME="Jpg13" BORDER="0"></A>)~", true},
    {R"~(<A HREF="JavaScript:Change(14)"><IMG SRC=")~", R"~(14.jpg" NAME="Jpg14" BORDER="0"></A>)~", true},
    {R"~(<A HREF="JavaScript:Change(15)"><IMG SRC=")~", R"~(15.jpg" NAME="Jpg15" BORDER="0"></A>)~", true},
    {R"~(<A HREF="JavaScript:Change(16)"><IMG SRC=")~", R"~(16.jpg" NAME="Jpg16" BORDER="0"></A>)~", true},
    {R"~(<BR>)~", "", false},
    {R"~(</p>)~", "", false},
    {R"~(<FORM NAME="box">)~", "", false},
    {R"~(<INPUT NAME="swich" TYPE="button" VALUE="はじめる" onClick="SwitchButton()"><BR>)~", "", false},
    {R"~(<TR>)~", "", false},
    {R"~(<BR>)~", "", false},
    {R"~(</CENTER>)~", "", false},
    {R"~(</BODY>)~", "", false},
    {R"~(</HTML>)~", "", false},
};

// The table's size is deduced from its rows, so this stops the build when a row is lost or added
// by mistake.
static_assert(std::size(kPageLines) == 133);

}  // namespace

// Goes through the table in order and puts the name in unchanged: the caller must have encoded it,
// because a quote in it would end the script string or the image's address.
std::vector<AnsiString> ClassicPageLines(const AnsiString& name_in_page) {
  std::vector<AnsiString> lines;
  lines.reserve(std::size(kPageLines));
  for (const PageLine& line : kPageLines) {
    // The literals are UTF-8, so each passes through Ansi to match the Shift_JIS charset the page
    // declares in its second line.
    AnsiString text = Ansi(line.before);
    // The name is already in the page's encoding and is not converted again. For cat, the row of
    // tile 1 gets the address cat1.jpg, and the script line sets ImgName to "cat".
    if (line.named) text += name_in_page + Ansi(line.after);
    lines.push_back(std::move(text));
  }
  return lines;
}

// The prefix holds the export folder and the base name, so for web/cat/cat the page is
// web/cat/cat.htm and asks for cat0.jpg to cat16.jpg, without a folder. The tiles must therefore
// lie beside the page under the same prefix, as WriteClassicTiles saves them.
void WriteClassicPage(FileSystem& files, const std::string& prefix) {
  AnsiString page;
  // The list of lines is made once and lives until the loop ends. CR LF follows the last line too,
  // giving 133 line ends.
  for (const AnsiString& line : ClassicPageLines(BaseNameForPage(ExtractFileName(prefix)))) page += line + "\r\n";
  // The extension goes onto the prefix as given, not onto the encoded name: %XX forms belong in
  // addresses, not in the file's name.
  files.WriteNewFile(prefix + ".htm", page);
}
