// The reader's marking functions. Every occurrence of a text in the chapter's leaf elements is
// wrapped in a highlight element (or an underline span); the number found is left in
// MyApp_SearchResultCount, and MyApp_RemoveAllHighlights takes the marks away again. A highlight
// also leaves "results": one entry per mark up to the first MyApp_ResultLimit, "order,offset,text;",
// where offset is the mark's column times the page height plus its top in the column (so offset /
// page height is its page), order its left within the column and text the words around it as
// escape() writes them. MyApp_SearchResultCount still counts every mark.
var MyApp_SearchResultCount = 0;
var results = '';

function MyApp_escape(text) {
    return String(text).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

function MyApp_MarkAllOccurencesOfString(keyword, open, close) {
    MyApp_SearchResultCount = 0;
    if (!keyword) return;
    var all = document.body.getElementsByTagName('*');
    for (var i = 0; i < all.length; i++) {
        var element = all[i];
        var tag = element.tagName;
        if (element.children.length > 0 || tag === 'SCRIPT' || tag === 'STYLE' || tag === 'HIGHLIGHT') continue;
        var text = element.innerText;
        if (text.indexOf(keyword) < 0) continue;
        var parts = text.split(keyword);
        MyApp_SearchResultCount += parts.length - 1;
        var out = [];
        for (var p = 0; p < parts.length; p++) out.push(MyApp_escape(parts[p]));
        element.innerHTML = out.join(open + MyApp_escape(keyword) + close);
    }
}

function MyApp_MarkHighlights(keyword) {
    MyApp_MarkAllOccurencesOfString(keyword, '<highlight>', '</highlight>');
}

function MyApp_HighlightAllOccurencesOfString(keyword) {
    MyApp_MarkHighlights(keyword);
    MyApp_CollectResults(keyword);
}

var MyApp_NeighbourLength = 12;
// The most entries "results" takes from one page: the first ones in document order.
var MyApp_ResultLimit = 300;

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
