// The reader's marking functions. Occurrences of a text in the chapter's body are wrapped in a
// highlight element (or an underline span): at most the first MyApp_ResultLimit of them, the rest
// only counted, so that a chapter of thousands of hits lays out no more marks than the list can
// show. The number found (wrapped or not) is left in MyApp_SearchResultCount, and
// MyApp_RemoveAllHighlights takes the marks away again.
//
// The text is read as the page shows it: an occurrence may lie inside an inline element (<em>, a
// link, a mark of an earlier marking) or run into and out of one ("foo<em>bar</em>"); a block
// element, a line break or a picture ends the text it may run through. An occurrence that spans
// several text nodes gets one mark per node; the first carries the words around the occurrence.
// Blanks in the text sought match any run of blanks (a line break in the book's source included).
//
// A marking runs whole (MyApp_MarkAllOccurencesOfString and the functions over it) or in steps:
// MyApp_BeginMarking, then MyApp_MarkSome until it answers true, each step reading about the
// number of characters it is given before it returns (a long paragraph is read over several
// steps), so the caller can give the main loop a turn between steps.
//
// A highlight also leaves "results": one entry per marked occurrence up to the first
// MyApp_ResultLimit, "order,offset,text;", where offset is the mark's column times the page height
// plus its top in the column (so offset / page height is its page), order its left within the
// column and text the words around it as escape() writes them.
var MyApp_SearchResultCount = 0;
var results = '';
// The most marks one marking wraps, and the most entries "results" takes from one page: the first
// ones in document order.
var MyApp_ResultLimit = 300;
// What a node or a mark costs a step beyond the text it reads, in characters.
var MyApp_ElementCost = 64;
// How far past a step's end an occurrence that begins in the step is looked for, beyond the length
// of the text sought (room for blanks that match longer runs).
var MyApp_Slack = 64;
var MyApp_NeighbourLength = 12;
// Elements whose text reads on with the text around them.
var MyApp_Inline = {
    A: 1, ABBR: 1, B: 1, BDI: 1, BDO: 1, BIG: 1, CITE: 1, CODE: 1, DFN: 1, EM: 1, FONT: 1, HIGHLIGHT: 1, I: 1,
    INS: 1, DEL: 1, KBD: 1, MARK: 1, Q: 1, S: 1, SAMP: 1, SMALL: 1, SPAN: 1, STRIKE: 1, STRONG: 1, SUB: 1, SUP: 1,
    TIME: 1, TT: 1, U: 1, VAR: 1
};
// The marking under way.
var MyApp_Marking = null;

function MyApp_BeginMarking(keyword, tag, attributes) {
    MyApp_SearchResultCount = 0;
    MyApp_Marking = null;
    if (!keyword || !document.body) return;
    var pattern = null;
    if (/\s/.test(keyword))
        pattern = new RegExp(keyword.replace(/[.*+?^${}()|[\]\\\/]/g, '\\$&').replace(/\s+/g, '\\s+'), 'g');
    MyApp_Marking = {
        keyword: keyword, pattern: pattern, tag: tag, attributes: attributes || {}, wrapped: 0,
        // The elements being read: per level its child nodes (as they were when it was entered),
        // the next one to read and the element's tag.
        levels: [{nodes: document.body.childNodes, at: 0, tag: 'BODY'}],
        // The text read since the last boundary: its text nodes' texts as read ("parts", joined
        // into "text" once a boundary closes it, "ready" from then on) and their length, the part
        // of it each node holds ("pieces"), where its search stands ("at") and the occurrences
        // found in it to be wrapped ("hits"). The parts are joined once: the engine's strings are
        // immutable, so adding each node's text to the text before it would copy the whole text
        // again for every node.
        parts: [], length: 0, text: '', pieces: [], hits: [], at: 0, ready: false
    };
}

// A boundary closes the text read: it is searched next.
function MyApp_CloseText(m) {
    m.text = m.parts.join('');
    m.parts = [];
    m.ready = true;
}

// The next occurrence in `text` from `from` on: {at, length}, or null.
function MyApp_Find(m, text, from) {
    if (!m.pattern) {
        var at = text.indexOf(m.keyword, from);
        return at < 0 ? null : {at: at, length: m.keyword.length};
    }
    m.pattern.lastIndex = from;
    var found = m.pattern.exec(text);
    return found ? {at: found.index, length: found[0].length} : null;
}

// Wraps the occurrences found in the text read ("hits", [from, to) each) in marks, one per text
// node an occurrence touches. From the last one back: a text node split keeps the text before the
// split, so the text nodes before an occurrence stay where the pieces say, and a split copies only
// the text up to the occurrence after it, however long the node.
function MyApp_WrapHits(m) {
    var pieces = m.pieces, k = pieces.length - 1;
    for (var h = m.hits.length - 1; h >= 0; h--) {
        var from = m.hits[h][0], to = m.hits[h][1], mark = null;
        while (k > 0 && pieces[k].start >= to) k--;
        for (var j = k; j >= 0 && pieces[j].end > from; j--) {
            var piece = pieces[j], node = piece.node;
            var a = Math.max(from, piece.start), b = Math.min(to, piece.end);
            if (b < piece.end) node.splitText(b - piece.start);
            if (a > piece.start) node = node.splitText(a - piece.start);
            piece.end = a;
            mark = document.createElement(m.tag);
            for (var name in m.attributes) mark.setAttribute(name, m.attributes[name]);
            node.parentNode.insertBefore(mark, node);
            mark.appendChild(node);
        }
        // The first mark of the occurrence carries the words around it.
        if (mark) mark.MyApp_around = m.text.substring(Math.max(0, from - MyApp_NeighbourLength), to + MyApp_NeighbourLength);
    }
}

// Searches the text read from where it stands through about `budget` characters; answers what
// that cost. Once the text is searched to its end, its occurrences are wrapped.
function MyApp_SearchOn(m, budget) {
    var from = m.at, end = Math.min(m.text.length, from + Math.max(1, budget));
    var part = m.text.substring(from, Math.min(m.text.length, end + m.keyword.length + MyApp_Slack));
    var cost = end - from, next = 0, found;
    while (m.wrapped < MyApp_ResultLimit && (found = MyApp_Find(m, part, next)) && from + found.at < end) {
        MyApp_SearchResultCount++;
        next = found.at + found.length;
        m.wrapped++;
        m.hits.push([from + found.at, from + next]);
        cost += MyApp_ElementCost;
    }
    if (m.wrapped >= MyApp_ResultLimit && !m.pattern) {
        // Past the limit the rest is only counted, at once: the occurrences that begin before the
        // step's end lie whole in `rest`, and the text after the last one is its last part.
        var rest = part.substring(next, end - from + m.keyword.length - 1), parts = rest.split(m.keyword);
        MyApp_SearchResultCount += parts.length - 1;
        if (parts.length > 1) next += rest.length - parts[parts.length - 1].length;
    } else {
        while ((found = MyApp_Find(m, part, next)) && from + found.at < end) {
            MyApp_SearchResultCount++;
            next = found.at + found.length;
        }
    }
    m.at = Math.max(end, from + next);
    if (m.at >= m.text.length) {
        MyApp_WrapHits(m);
        m.text = '';
        m.length = 0;
        m.pieces = [];
        m.hits = [];
        m.at = 0;
        m.ready = false;
    }
    return cost;
}

// Marks on from where the last step stopped until about `budget` characters were read; answers
// whether the marking is over.
function MyApp_MarkSome(budget) {
    var m = MyApp_Marking;
    if (!m) return true;
    var read = 0;
    while (read < budget) {
        if (m.ready) {
            read += MyApp_SearchOn(m, budget - read);
            continue;
        }
        var level = m.levels[m.levels.length - 1];
        if (!level) break;
        if (level.at >= level.nodes.length) {
            m.levels.pop();
            if (!MyApp_Inline[level.tag] && m.length) MyApp_CloseText(m);
            continue;
        }
        var node = level.nodes[level.at++];
        read += MyApp_ElementCost;
        if (node.nodeType === 3) {
            var data = node.data;
            if (!data) continue;
            m.pieces.push({node: node, start: m.length, end: m.length + data.length});
            m.parts.push(data);
            m.length += data.length;
            continue;
        }
        if (node.nodeType !== 1) continue;
        var tag = node.tagName;
        if (tag === 'SCRIPT' || tag === 'STYLE') continue;
        if (!MyApp_Inline[tag] && m.length) {
            // The text before the element is searched first.
            level.at--;
            MyApp_CloseText(m);
            continue;
        }
        m.levels.push({nodes: node.childNodes, at: 0, tag: tag});
    }
    if (m.levels.length || m.length) return false;
    MyApp_Marking = null;
    return true;
}

function MyApp_MarkAllOccurencesOfString(keyword, tag, attributes) {
    MyApp_BeginMarking(keyword, tag, attributes);
    MyApp_MarkSome(Infinity);
}

function MyApp_BeginHighlights(keyword) {
    MyApp_BeginMarking(keyword, 'highlight');
}

function MyApp_MarkHighlights(keyword) {
    MyApp_MarkAllOccurencesOfString(keyword, 'highlight');
}

function MyApp_HighlightAllOccurencesOfString(keyword) {
    MyApp_MarkHighlights(keyword);
    MyApp_CollectResults(keyword);
}

function MyApp_CollectResults(keyword) {
    results = '';
    var width = window.innerWidth, height = window.innerHeight;
    if (!(width > 0) || !(height > 0)) return;
    var marks = document.body.getElementsByTagName('highlight');
    var out = [];
    for (var i = 0; i < marks.length && out.length < MyApp_ResultLimit; i++) {
        var mark = marks[i];
        // The later marks of an occurrence that spans several text nodes list nothing.
        if (mark.MyApp_around === undefined) continue;
        // Nothing changes the page in this loop, so every position comes from the one layout.
        var left = mark.offsetLeft, top = mark.offsetTop;
        var column = Math.floor(left / width);
        var offset = Math.round(column * height + top);
        var order = Math.round(left - column * width);
        out.push(order + ',' + offset + ',' + escape(mark.MyApp_around) + ';');
    }
    results = out.join('');
}

function MyApp_UnderlineAllOccurencesOfString(keyword) {
    MyApp_MarkAllOccurencesOfString(keyword, 'span', {'class': 'MyAppUnderline', style: 'text-decoration: underline;'});
}

function MyApp_RemoveAllHighlights() {
    MyApp_SearchResultCount = 0;
    var marks = document.body.getElementsByTagName('highlight');
    for (var i = 0; i < marks.length; i++) {
        var mark = marks[i], parent = mark.parentNode;
        if (!parent) continue;
        while (mark.firstChild) parent.insertBefore(mark.firstChild, mark);
        parent.removeChild(mark);
        parent.normalize();
    }
}
