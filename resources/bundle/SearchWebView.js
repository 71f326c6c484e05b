// The reader's marking functions. Occurrences of a text in the chapter's leaf elements are
// wrapped in a highlight element (or an underline span): at most the first MyApp_ResultLimit of
// them, the rest only counted, so that a chapter of thousands of hits lays out no more marks than
// the list can show. The number found (wrapped or not) is left in MyApp_SearchResultCount, and
// MyApp_RemoveAllHighlights takes the marks away again.
//
// A marking runs whole (MyApp_MarkAllOccurencesOfString and the functions over it) or in steps:
// MyApp_BeginMarking, then MyApp_MarkSome until it answers true, each step reading about the text
// it is given before it returns, so the caller can give the main loop a turn between steps.
//
// A highlight also leaves "results": one entry per mark up to the first MyApp_ResultLimit,
// "order,offset,text;", where offset is the mark's column times the page height plus its top in
// the column (so offset / page height is its page), order its left within the column and text the
// words around it as escape() writes them.
var MyApp_SearchResultCount = 0;
var results = '';
// The most marks one marking wraps, and the most entries "results" takes from one page: the first
// ones in document order.
var MyApp_ResultLimit = 300;
// What an element costs a step beyond its text, in characters.
var MyApp_ElementCost = 64;
// The marking under way: its text, its mark's tags, the elements and where it stands in them.
var MyApp_Marking = null;

function MyApp_escape(text) {
    return String(text).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

function MyApp_BeginMarking(keyword, open, close) {
    MyApp_SearchResultCount = 0;
    MyApp_Marking = null;
    if (!keyword) return;
    MyApp_Marking = {
        keyword: keyword, open: open, close: close, mark: open + MyApp_escape(keyword) + close,
        all: document.body.getElementsByTagName('*'), at: 0, wrapped: 0
    };
}

// Marks on from where the last step stopped until about `budget` characters were read; answers
// whether the marking is over.
function MyApp_MarkSome(budget) {
    var m = MyApp_Marking;
    if (!m) return true;
    var read = 0;
    while (m.at < m.all.length && read < budget) {
        var element = m.all[m.at++];
        read += MyApp_ElementCost;
        var tag = element.tagName;
        if (element.children.length > 0 || tag === 'SCRIPT' || tag === 'STYLE' || tag === 'HIGHLIGHT') continue;
        var text = element.innerText;
        read += text.length;
        if (text.indexOf(m.keyword) < 0) continue;
        var parts = text.split(m.keyword);
        var hits = parts.length - 1;
        MyApp_SearchResultCount += hits;
        var wrap = Math.min(hits, MyApp_ResultLimit - m.wrapped);
        if (wrap <= 0) continue;
        m.wrapped += wrap;
        var out = [MyApp_escape(parts[0])];
        for (var p = 1; p <= wrap; p++) out.push(m.mark, MyApp_escape(parts[p]));
        // The hits past the limit stay plain text.
        if (wrap < hits) out.push(MyApp_escape(m.keyword + parts.slice(wrap + 1).join(m.keyword)));
        element.innerHTML = out.join('');
    }
    if (m.at < m.all.length) return false;
    MyApp_Marking = null;
    return true;
}

function MyApp_MarkAllOccurencesOfString(keyword, open, close) {
    MyApp_BeginMarking(keyword, open, close);
    MyApp_MarkSome(Infinity);
}

function MyApp_BeginHighlights(keyword) {
    MyApp_BeginMarking(keyword, '<highlight>', '</highlight>');
}

function MyApp_MarkHighlights(keyword) {
    MyApp_MarkAllOccurencesOfString(keyword, '<highlight>', '</highlight>');
}

function MyApp_HighlightAllOccurencesOfString(keyword) {
    MyApp_MarkHighlights(keyword);
    MyApp_CollectResults(keyword);
}

var MyApp_NeighbourLength = 12;

function MyApp_CollectResults(keyword) {
    results = '';
    var width = window.innerWidth, height = window.innerHeight;
    if (!(width > 0) || !(height > 0)) return;
    var marks = document.body.getElementsByTagName('highlight');
    var count = Math.min(marks.length, MyApp_ResultLimit);
    // Per element holding marks: its text (read once) and where its last mark's words began.
    var seen = {};
    var out = [];
    for (var i = 0; i < count; i++) {
        var mark = marks[i], parent = mark.parentNode;
        // Nothing changes the page in this loop, so every position comes from the one layout.
        var left = mark.offsetLeft, top = mark.offsetTop;
        var column = Math.floor(left / width);
        var offset = Math.round(column * height + top);
        var order = Math.round(left - column * width);
        // The n-th mark of its element: the text around the n-th occurrence.
        var key = parent ? parent.__id : -1 - i;
        var at = seen[key];
        if (!at) at = seen[key] = {text: parent ? parent.innerText : keyword, from: -1};
        var from = at.text.indexOf(keyword, at.from + 1);
        at.from = from;
        if (from < 0) from = 0;
        var start = Math.max(0, from - MyApp_NeighbourLength);
        var around = at.text.substring(start, from + keyword.length + MyApp_NeighbourLength);
        out.push(order + ',' + offset + ',' + escape(around) + ';');
    }
    results = out.join('');
}

function MyApp_UnderlineAllOccurencesOfString(keyword) {
    MyApp_MarkAllOccurencesOfString(keyword, '<span class="MyAppUnderline" style="text-decoration: underline;">', '</span>');
}

function MyApp_RemoveAllHighlights() {
    MyApp_SearchResultCount = 0;
    var marks = document.body.getElementsByTagName('highlight');
    for (var i = 0; i < marks.length; i++) {
        var parent = marks[i].parentNode;
        if (parent) parent.innerHTML = parent.innerHTML.split('<highlight>').join('').split('</highlight>').join('');
    }
}
